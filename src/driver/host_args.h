#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/host_paths.h"

namespace vux {

/// What a host path names, as the platform tells it.
using host_kind_lookup = std::function<host_kind(std::string_view host_path)>;

/// True when `arg`, which begins with "/" or "-", is exactly a form the option table reads:
/// a letter of the table alone ("/s", "/t"), the l with its number ("/l50"), the a with
/// attribute letters ("/aHS"), or "/?".
bool is_option_form(std::string_view arg);

/// True when `arg`, which begins with "/", is a host path rather than an option: it names
/// something that exists ("/etc", "/t" when there is one), it holds a further "/"
/// ("/etc/*.conf", "/tmp/gone/"), or it is no exact form of an option ("/opt2", "/src"),
/// and then a host path that may well name nothing.
bool is_host_path_argument(std::string_view arg, const host_kind_lookup& kind_of);

/// True when `path` is one name below the host's root with no wildcard in it ("/opt2"), and
/// names nothing there: what a typo of an option becomes.
bool names_nothing_below_root(std::string_view path, const host_kind_lookup& kind_of);

/// A host path cut before its last component: "/etc/*.conf" is "/etc" and "*.conf", "/x" is
/// "/" and "x", "src/" is "." and "src"; trailing slashes go first.
struct host_path_parts {
  std::string folder;
  std::string last;
};
host_path_parts split_host_path(std::string_view path);

}  // namespace vux
