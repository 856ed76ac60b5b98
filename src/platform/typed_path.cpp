/*
 * Turns typed names into the 8.3 path of a folder or file, with one directory search for each name
 * that needs matching. follow_typed_names keeps the folders reached as a stack; find_typed joins
 * them into the path it searches, and the 8.3 name of a folder it finds is pushed, so the next
 * search starts from names the drive itself gave.
 */
#include "platform/typed_path.h"

#include <memory>
#include <optional>

#include "platform/ascii.h"
#include "platform/folder_path.h"

namespace vux {
namespace {

struct named_entry {
  std::string name;  // the 8.3 name
  bool folder = false;
};

// The entry `typed` names in the folder `folders`: the one of that 8.3 name, else the first
// of that long name.
std::optional<named_entry> find_typed(dos_drive& drive, const std::vector<std::string>& folders,
                                      std::string_view typed) {
  std::unique_ptr<find_search> search =
      drive.open_search(join_folder_path(folders), find_detail::kinds);
  if (!search) return std::nullopt;
  std::optional<named_entry> by_long_name;
  file_entry entry;
  while (search->next(entry)) {
    const std::string_view name = entry.name_view();
    if (name == "." || name == ".." || (entry.attribute & attr_volume_label) != 0) continue;
    const bool folder = (entry.attribute & attr_directory) != 0;
    // An 8.3 match ends the search at once, while a long-name match is only kept, since a later
    // entry may still have the 8.3 name.
    if (same_folded(name, typed)) return named_entry{std::string(name), folder};
    const std::string_view long_name = search->long_name();
    if (!by_long_name && !long_name.empty() && same_folded(long_name, typed)) {
      by_long_name = named_entry{std::string(name), folder};
    }
  }
  return by_long_name;
}

}  // namespace

typed_place follow_typed_names(dos_drive& drive, std::span<const std::string> names) {
  typed_place place;
  place.kind = host_kind::folder;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& typed = names[i];
    if (typed == ".") continue;
    if (typed == "..") {
      if (!place.folders.empty()) place.folders.pop_back();
      continue;
    }
    const std::optional<named_entry> found = find_typed(drive, place.folders, typed);
    if (!found) {
      place.kind = host_kind::missing;
      return place;
    }
    if (!found->folder) {
      // Only the last name may be a file: a path through one leads nowhere here.
      const bool last = i + 1 == names.size();
      // Even a "." after a file counts as going through it: for the names "A" and "." with A a
      // file, the kind is missing and through_file is 0.
      place.kind = last ? host_kind::other : host_kind::missing;
      if (!last) {
        place.through_file = i;
        place.file_name = found->name;
      }
      return place;
    }
    place.folders.push_back(found->name);
  }
  return place;
}

}  // namespace vux
