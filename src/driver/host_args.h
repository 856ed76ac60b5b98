#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/host_paths.h"

namespace vux {

/// What a host path names, as the platform tells it.
using host_kind_lookup = std::function<host_kind(std::string_view host_path)>;

/// True when `arg`, which begins with "/", is a host path rather than an option: it names
/// something that exists ("/etc", "/t" when there is one), or it holds a further "/"
/// ("/etc/*.conf", "/tmp/gone/").
bool is_host_path_argument(std::string_view arg, const host_kind_lookup& kind_of);

/// A host path cut before its last component: "/etc/*.conf" is "/etc" and "*.conf", "/x" is
/// "/" and "x", "src/" is "." and "src"; trailing slashes go first.
struct host_path_parts {
  std::string folder;
  std::string last;
};
host_path_parts split_host_path(std::string_view path);

}  // namespace vux
