#include "platform/dos_path.h"

#include <algorithm>

#include "platform/ascii.h"

namespace vux {

std::optional<dos_path> parse_dos_path(std::string_view text) {
  dos_path path;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = ascii_upper(text[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    path.drive = letter - 'A';
    text.remove_prefix(2);
  }
  if (!text.empty() && text.front() == '\\') {
    path.absolute = true;
    text.remove_prefix(1);
  }
  path.folders.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\\')));
  for (std::size_t cut = text.find('\\'); cut != std::string_view::npos; cut = text.find('\\')) {
    if (cut == 0) return std::nullopt;
    path.folders.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  path.last = text;
  return path;
}

std::vector<std::string> join_folders(std::span<const std::string> start,
                                      std::vector<std::string> typed) {
  // In place: the start goes in front, then each name moves down over the dots before it.
  typed.insert(typed.begin(), start.begin(), start.end());
  std::size_t kept = start.size();
  for (std::size_t i = start.size(); i < typed.size(); ++i) {
    if (typed[i] == ".") continue;
    if (typed[i] == "..") {
      if (kept > 0) --kept;
      continue;
    }
    if (i != kept) typed[kept] = std::move(typed[i]);
    ++kept;
  }
  typed.resize(kept);
  return typed;
}

}  // namespace vux
