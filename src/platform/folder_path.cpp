/*
 * Splits, joins and compares backslash-joined folder paths; shared_names takes the shared text
 * from common_prefix and shortens it to whole names.
 */
#include "platform/folder_path.h"

#include <cstring>

namespace vux {

std::vector<std::string> split_folder_path(std::string_view path) {
  std::vector<std::string> names;
  // The root has no names; the loop would give it one empty name.
  if (path.empty()) return names;
  for (std::size_t from = 0;;) {
    const std::size_t cut = path.find('\\', from);
    names.emplace_back(path.substr(from, cut == std::string_view::npos ? cut : cut - from));
    if (cut == std::string_view::npos) return names;
    from = cut + 1;
  }
}

std::string join_folder_path(std::span<const std::string> names) {
  std::string path;
  for (const std::string& name : names) {
    // An empty path marks the first name, which holds only while no name is empty.
    if (!path.empty()) path += '\\';
    path += name;
  }
  return path;
}

std::size_t common_prefix(std::string_view a, std::string_view b) {
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t at = 0;
  // A block at a time: deep paths run to many kilobytes, and one is asked for a folder.
  constexpr std::size_t block = 64;
  while (at + block <= size && std::memcmp(a.data() + at, b.data() + at, block) == 0) at += block;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

std::size_t shared_names(std::string_view a, std::string_view b) {
  const std::size_t same = common_prefix(a, b);
  const auto ends_a_name = [same](std::string_view path) {
    return same == path.size() || path[same] == '\\';
  };
  // "A\B" and "A\BX" share 3 characters, but X carries the second name on, so the result falls
  // back to 1, the backslash after A.
  if (same > 0 && ends_a_name(a) && ends_a_name(b)) return same;
  const std::size_t cut = a.substr(0, same).rfind('\\');
  return cut == std::string_view::npos ? 0 : cut;
}

}  // namespace vux
