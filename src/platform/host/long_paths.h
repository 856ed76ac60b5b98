#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vux {

/// The folder that the relative host path `relative` names from the process's current
/// directory, whose own path is `current_dir` (as getcwd gives it: absolute, with no link on
/// the way), as an absolute path with every link followed: what realpath gives, of any
/// length, however deep the current directory lies. Nothing, with errno set, when a name on
/// the way is missing, no folder, may not be searched, or links loop.
std::optional<std::string> resolve_below_current(std::string_view relative,
                                                 std::string_view current_dir);

}  // namespace vux
