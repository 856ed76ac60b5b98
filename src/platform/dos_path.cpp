/*
 * Cuts a typed DOS path into drive, folders and last part, then joins the folders to a start
 * folder as one folder path. split_dos_path only slices, so its views point into the caller's
 * text, and it leaves empty names and dots for build to judge. Between calls build keeps the last
 * path without dots in start_, typed_ and built_ and rewrites only the tail that differs; a path
 * with dots goes through join_dotted instead.
 */
#include "platform/dos_path.h"

#include <vector>

#include "platform/ascii.h"
#include "platform/folder_path.h"

namespace vux {
namespace {

enum class names_are { plain, dotted, invalid };

// What the "\"-joined `names` hold: an empty name, a "." or "..", or neither.
names_are check_names(std::string_view names) {
  names_are result = names_are::plain;
  for (std::size_t from = 0;;) {
    const std::size_t cut = names.find('\\', from);
    const std::string_view name =
        names.substr(from, cut == std::string_view::npos ? cut : cut - from);
    if (name.empty()) return names_are::invalid;
    if (name == "." || name == "..") result = names_are::dotted;
    // Tested after the name itself, so "" and "A\" both end on an empty name and come out invalid.
    if (cut == std::string_view::npos) return result;
    from = cut + 1;
  }
}

// The folder path of `typed` from `start`, the dots worked out one name at a time.
std::string join_dotted(std::string_view start, std::string_view typed) {
  std::vector<std::string_view> names;
  const auto each_name = [](std::string_view path, auto&& take) {
    for (std::size_t from = 0; from <= path.size() && !path.empty();) {
      const std::size_t cut = std::min(path.find('\\', from), path.size());
      take(path.substr(from, cut - from));
      from = cut + 1;
    }
  };
  each_name(start, [&names](std::string_view name) { names.push_back(name); });
  each_name(typed, [&names](std::string_view name) {
    if (name == "..") {
      // This can also remove names that came from `start`; with none left, ".." changes nothing.
      if (!names.empty()) names.pop_back();
    } else if (name != ".") {
      names.push_back(name);
    }
  });
  std::string path;
  for (const std::string_view name : names) {
    if (!path.empty()) path += '\\';
    path.append(name);
  }
  return path;
}

}  // namespace

std::optional<dos_path> split_dos_path(std::string_view text) {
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
  const std::size_t cut = text.rfind('\\');
  // "\*.*" here gives folders "", one empty name that build rejects, while "*.*" leaves folders
  // unset.
  if (cut != std::string_view::npos) path.folders = text.substr(0, cut);
  path.last = cut == std::string_view::npos ? text : text.substr(cut + 1);
  return path;
}

std::optional<std::string_view> folder_path_builder::build(
    std::string_view start, std::optional<std::string_view> folders) {
  if (!folders) return start;
  const std::string_view typed = *folders;
  const bool same_start = plain_ && start == start_;
  // Only the names past those the last path shared are read again.
  const std::size_t known = same_start ? shared_names(typed, typed_) : 0;
  names_are names = names_are::plain;
  if (known == 0) {
    names = check_names(typed);
  } else if (known < typed.size()) {
    names = check_names(typed.substr(known + 1));
  }
  // Nothing is stored yet, so a rejected path leaves the remembered one usable.
  if (names == names_are::invalid) return std::nullopt;
  if (names == names_are::dotted) {
    plain_ = false;
    built_ = join_dotted(start, typed);
    return built_;
  }
  if (!same_start) {
    start_.assign(start);
    typed_.clear();
  }
  const std::size_t typed_at = start_.size() + (start_.empty() ? 0 : 1);
  typed_.resize(known);
  typed_.append(typed.substr(known));
  if (!same_start) built_.assign(start_).append(start_.empty() ? "" : "\\");
  // With start "HOME", typed_at is 5; going from "SRC\LIB" to "SRC\BIN" shares 3, so built_
  // shrinks to "HOME\SRC" before "\BIN" is added.
  built_.resize(typed_at + known);
  built_.append(typed.substr(known));
  plain_ = true;
  return built_;
}

}  // namespace vux
