#pragma once

#include <string_view>
#include <vector>

#include "platform/name_list.h"

namespace vux {

/// An 8.3 name as find first reports it, NUL-terminated; empty when its folder has no tail
/// left to give (more than ten million aliases alike), and then the host name is not shown.
struct short_name {
  char text[13] = {};

  std::string_view view() const { return text; }
  bool empty() const { return text[0] == '\0'; }
};

/// True when `name` already is an 8.3 name, in any case: 1-8 characters, optionally a dot and
/// 1-3 more, none of them a space, a dot or a character DOS refuses in a short name.
bool is_valid_short_name(std::string_view name);

/// The 8.3 names of the host names of one folder, index for index. Valid 8.3 names are
/// upper-cased; every other name, and every name whose upper-cased form another name holds
/// first in byte order, gets an alias with a numeric tail, tails going out in byte order of
/// the host names. All distinct, and the same for the same names in any order.
std::vector<short_name> assign_short_names(const name_list& names);

}  // namespace vux
