#include "scan/search_dir.h"

#include "platform/ascii.h"

namespace vux {
namespace {

// The drive of the letter just before the colon at `colon`; no letter is the current drive.
// No check that it is a letter: an odd one is an invalid drive later. DOS numbers drives from
// 1 for A:, and 0, which "@:" gives, is the current drive.
std::optional<int> drive_before(std::string_view text, std::size_t colon) {
  if (colon == 0) return std::nullopt;
  const int dos_number = static_cast<unsigned char>(text[colon - 1]) - 64;
  if (dos_number == 0) return std::nullopt;
  return dos_number - 1;
}

// The current directory of the current drive, without the backslash of a root ("C:").
std::string current_folder(dos_files& files) {
  std::string dir = files.current_directory();
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

}  // namespace

std::string drive_folder(std::string_view drive_spec, dos_files& files) {
  std::string folder(drive_spec);
  if (folder.size() != 2 || folder[1] != ':') return folder;
  const std::string current = current_folder(files);
  // Every drive but the current one stands at its root.
  if (current.size() >= 2 && ascii_upper(current[0]) == ascii_upper(folder[0])) return current;
  return folder;
}

search_place resolve_search_dir(std::string_view file_spec, dos_files& files) {
  search_place place;
  std::string& dir = place.search_dir;
  dir = file_spec;
  if (dir.size() >= 2 && dir[1] == ':') place.drive = drive_before(dir, 1);

  if (!dir.empty() && dir.back() == '\\') {
    dir.pop_back();
    place.pattern.assign(1, '*');
    return place;
  }
  if (!dir.empty() && dir.back() == ':') {
    place.drive = drive_before(dir, dir.size() - 1);
    place.pattern.assign(1, '*');
    dir = drive_folder(dir, files);
    return place;
  }

  const std::size_t separator = dir.find_last_of("\\:");
  if (separator != std::string::npos) {
    place.pattern = dir.substr(separator + 1);
    if (dir[separator] == '\\') {
      dir.resize(separator);
    } else {
      dir.resize(separator + 1);
      place.drive = drive_before(dir, separator);
      dir = drive_folder(dir, files);
    }
    return place;
  }

  // No separator: the whole file specification is a pattern for the current directory.
  place.pattern = dir;
  dir = current_folder(files);
  place.drive = dir.empty() ? std::nullopt : drive_before(dir, 1);
  return place;
}

}  // namespace vux
