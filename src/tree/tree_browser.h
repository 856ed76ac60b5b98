#pragma once

#include <string>

namespace vux {

struct run;

/// Shows the tree: printed to standard output without view mode; in view mode browsed with a
/// highlight, Enter picking the highlighted directory into `search_dir`. True when a
/// directory was picked.
bool browse_tree(run& r);

/// Copies `line` without its leading spaces into `search_dir`.
void take_tree_selection(run& r, const std::string& line);

}  // namespace vux
