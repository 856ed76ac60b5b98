#include "driver/host_args.h"

namespace vux {

bool is_host_path_argument(std::string_view arg, const host_kind_lookup& kind_of) {
  if (arg.empty() || arg.front() != '/') return false;
  // No option holds a second "/": such an argument is a host path even where it leads
  // nowhere, which is then reported, rather than an option whose letter would change the run.
  return arg.find('/', 1) != std::string_view::npos || kind_of(arg) != host_kind::missing;
}

host_path_parts split_host_path(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  return {slash == 0 ? "/" : std::string(path.substr(0, slash)),
          std::string(path.substr(slash + 1))};
}

}  // namespace vux
