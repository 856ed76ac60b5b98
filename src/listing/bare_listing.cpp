/*
 * Writes a path a line by joining the folder and each entry's name, asking the pager before each
 * line and telling it after. When the pager reports a stop, the rest of the folder is dropped, and
 * a call made after a stop writes nothing.
 */
#include "listing/bare_listing.h"

#include <algorithm>
#include <string>

namespace vux {

bool bare_listing::write_folder(std::string_view dos_path, std::string_view long_path,
                                const entry_table& entries) {
  if (pages_.stopped()) return false;
  const bool on_screen = io_.con.output_is_screen();
  const std::string_view folder = long_names_ ? long_path : dos_path;
  const char separator = long_names_ ? separator_ : '\\';
  std::string line;
  for (const listed_entry& listed : entries) {
    const std::string_view name = listed.entry.name_view();
    if (name == "." || name == "..") continue;
    std::string_view shown = name;
    if (long_names_) {
      const std::string_view long_name = entries.long_name(listed);
      if (!long_name.empty()) shown = long_name;
    }
    line.assign(folder);
    // "C:\" gives "C:\A.TXT" and "C:\SRC" gives "C:\SRC\A.TXT"; an empty long path gives the name
    // alone, with no separator in front.
    if (!line.empty() && line.back() != separator) line += separator;
    line.append(shown);
    pages_.lines_left();
    if (!long_names_) {
      line += '\n';
      io_.con.write(line);
    } else if (on_screen) {
      io_.con.write_host_text(line);
      io_.con.write("\n");
    } else {
      // A path a line, whatever its names hold.
      std::replace(line.begin(), line.end(), '\n', '?');
      std::replace(line.begin(), line.end(), '\r', '?');
      line += '\n';
      io_.con.write(line);
    }
    if (!pages_.end_line()) return false;
  }
  return true;
}

}  // namespace vux
