#pragma once

#include <string>
#include <vector>

namespace vux {

/// The lines of a directory tree: each the indentation and a directory's full DOS path, one
/// line per directory in pre-order.
struct tree_store {
  std::vector<std::string> tree_lines;
  int tree_dir_count = 0;
};

}  // namespace vux
