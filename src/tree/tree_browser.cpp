#include "tree/tree_browser.h"

#include "driver/run.h"

namespace vux {

void take_tree_selection(run& r, const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  r.settings.search_dir = first == std::string::npos ? std::string() : line.substr(first);
}

bool browse_tree(run& r) {
  std::string text;
  for (const std::string& line : r.tree.tree_lines) {
    text.assign(line);
    text += '\n';
    r.os.con.write(text);
  }
  return false;
}

}  // namespace vux
