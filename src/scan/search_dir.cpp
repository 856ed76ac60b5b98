#include "scan/search_dir.h"

namespace vux {
namespace {

// The drive number of the letter just before the colon at `colon`; no letter is the
// current drive. No check that it is a letter: an odd one is an invalid drive later.
int drive_before(const std::string& text, std::size_t colon) {
  return colon == 0 ? 0 : static_cast<unsigned char>(text[colon - 1]) - 64;
}

}  // namespace

void resolve_search_dir(run_settings& settings, dos_files& files, int& drive) {
  std::string& pattern = settings.search_specs.at(0);
  std::string& dir = settings.search_dir;
  dir = pattern;
  if (dir.size() >= 2 && dir[1] == ':') drive = drive_before(dir, 1);

  if (!dir.empty() && dir.back() == '\\') {
    dir.pop_back();
    pattern.assign(1, '*');
    return;
  }
  if (!dir.empty() && dir.back() == ':') {
    drive = drive_before(dir, dir.size() - 1);
    pattern.assign(1, '*');
    return;
  }

  const std::size_t separator = dir.find_last_of("\\:");
  if (separator != std::string::npos) {
    pattern = dir.substr(separator + 1);
    if (dir[separator] == '\\') {
      dir.resize(separator);
    } else {
      dir.resize(separator + 1);
      drive = drive_before(dir, separator);
    }
    return;
  }

  // No separator: the whole file specification is a pattern for the current directory.
  dir = files.current_directory();
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  drive = dir.empty() ? 0 : drive_before(dir, 1);
}

}  // namespace vux
