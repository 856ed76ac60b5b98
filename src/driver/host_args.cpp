#include "driver/host_args.h"

namespace vux {

namespace {

constexpr std::string_view option_letters = "sSdDeEpPhHlLtTvVxXaAnN?";
constexpr std::string_view attribute_letters = "ardhsvnARDHSVN";

bool only_of(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

bool is_option_form(std::string_view arg) {
  if (arg.size() < 2 || option_letters.find(arg[1]) == std::string_view::npos) return false;
  const std::string_view rest = arg.substr(2);
  if (rest.empty()) return true;
  if (arg[1] == 'l' || arg[1] == 'L') return only_of(rest, "0123456789");
  if (arg[1] == 'a' || arg[1] == 'A') return only_of(rest, attribute_letters);
  return false;
}

bool is_host_path_argument(std::string_view arg, const host_kind_lookup& kind_of) {
  if (arg.empty() || arg.front() != '/') return false;
  // No option holds a second "/": such an argument is a host path even where it leads
  // nowhere, which is then reported, rather than an option whose letter would change the run.
  // So is one that no option reads as it stands ("/opt2"), rather than its first letter.
  return arg.find('/', 1) != std::string_view::npos || kind_of(arg) != host_kind::missing ||
         !is_option_form(arg);
}

bool names_nothing_below_root(std::string_view path, const host_kind_lookup& kind_of) {
  return path.size() > 1 && path.front() == '/' && path.find('/', 1) == std::string_view::npos &&
         path.find_first_of("*?") == std::string_view::npos && kind_of(path) == host_kind::missing;
}

host_path_parts split_host_path(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  return {slash == 0 ? "/" : std::string(path.substr(0, slash)),
          std::string(path.substr(slash + 1))};
}

}  // namespace vux
