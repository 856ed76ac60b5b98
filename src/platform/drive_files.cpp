/*
 * Serves DOS file calls on typed paths by finding the drive and folder they lead to and passing
 * the work to that drive. locate is the common first step: it splits the path, takes the current
 * drive when none is named, and starts relative folders from that drive's current folder. Searches
 * then run through filtered_search, which drops entries that the mask or the pattern rejects. The
 * folders that locate returns may be a view into paths_, so they have to be used or copied before
 * locate runs again.
 */
#include "platform/drive_files.h"

#include "platform/ascii.h"
#include "platform/find_filter.h"
#include "platform/folder_path.h"

namespace vux {
namespace {

class filtered_search final : public find_search {
 public:
  filtered_search(std::unique_ptr<find_search> source, std::string_view pattern, std::uint8_t mask)
      : source_(std::move(source)), pattern_(pattern), mask_(mask) {}

  bool next(file_entry& delivered) override {
    if (!source_) return false;
    // Entries are read into a local, so `delivered` changes only on a match and keeps its old
    // value when the search ends.
    file_entry entry;
    while (source_->next(entry)) {
      if (mask_admits(mask_, entry.attribute) && pattern_.matches(entry.name_view())) {
        delivered = entry;
        return true;
      }
    }
    source_.reset();  // let the folder go as soon as the search is over
    return false;
  }

  // next stops the source right at a match, so the source's long name still belongs to the entry
  // just delivered. After the end there is no source, and the answer is empty.
  std::string_view long_name() const override {
    return source_ ? source_->long_name() : std::string_view();
  }
  bool is_link() const override { return source_ && source_->is_link(); }
  std::optional<folder_key> key() const override { return source_ ? source_->key() : std::nullopt; }

  std::string_view status_problem() const override {
    return source_ ? source_->status_problem() : std::string_view();
  }

 private:
  std::unique_ptr<find_search> source_;
  name_pattern pattern_;
  std::uint8_t mask_;
};

}  // namespace

std::string_view drive_files::current_path(int index) {
  // Each drive's current folders are joined on first use and kept from then on. The index has to
  // be 0 to 25, as the array access does not check it.
  std::optional<std::string>& known = current_paths_[static_cast<std::size_t>(index)];
  if (!known) known = join_folder_path(drives_->current_folders(index));
  return *known;
}

std::optional<drive_files::place> drive_files::locate(std::string_view path, int* drive_index,
                                                      find_error* error) {
  const auto fail = [error](find_error why) -> std::optional<place> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  const std::optional<dos_path> parsed = split_dos_path(path);
  if (!parsed) {
    // What stands before a colon is meant for a drive letter.
    const bool bad_drive = path.size() >= 2 && path[1] == ':' &&
                           (ascii_upper(path[0]) < 'A' || ascii_upper(path[0]) > 'Z');
    return fail(bad_drive ? find_error::invalid_drive : find_error::path_not_found);
  }
  const int index = parsed->drive >= 0 ? parsed->drive : drives_->current_drive();
  // Set before the drive is looked up, so the caller learns the index even when that drive or the
  // folder turns out to be missing.
  if (drive_index != nullptr) *drive_index = index;
  dos_drive* drive = drives_->drive(index);
  if (drive == nullptr) {
    const bool said_why = drives_->unreadable(index) || drives_->explained(index);
    return fail(said_why ? find_error::unreadable_image : find_error::invalid_drive);
  }
  // An absolute path starts from the root, which is the empty folder path; "C:DOS\*.*" starts from
  // the current folder of C:.
  const std::string_view start = parsed->absolute ? std::string_view() : current_path(index);
  const std::optional<std::string_view> folders = paths_.build(start, parsed->folders);
  if (!folders) return fail(find_error::path_not_found);
  return place{drive, *folders, parsed->last};
}

bool drive_files::start_search(std::string_view path, std::uint8_t attr_mask, find_detail detail,
                               find_record& record) {
  record.search.reset();
  // Set in advance for a search that opens but matches nothing. If locate or open_search fails,
  // the line is overwritten with the reason.
  record.error = find_error::no_more_files;
  const std::optional<place> found = locate(path, nullptr, &record.error);
  if (!found) return false;
  std::unique_ptr<find_search> source = found->drive->open_search(found->folders, detail);
  if (!source) {
    record.error = found->drive->open_error();
    return false;
  }
  record.search = std::make_unique<filtered_search>(std::move(source), found->last, attr_mask);
  return find_next(record);
}

bool drive_files::find_first(std::string_view path, std::uint8_t attr_mask, find_record& record,
                             find_detail detail) {
  return start_search(path, attr_mask, detail, record);
}

bool drive_files::find_next(find_record& record) {
  return record.search != nullptr && record.search->next(record.entry);
}

std::optional<disk_space> drive_files::get_disk_free_space(std::optional<int> drive,
                                                           std::string_view search_dir) {
  const int index = drive.value_or(drives_->current_drive());
  dos_drive* asked = drives_->drive(index);
  if (asked == nullptr) return std::nullopt;
  // search_dir names a folder the way the listing's search does: followed by "\*.*".
  int search_drive = -1;
  // "C:\UTIL" becomes "C:\UTIL\*.*", with folders "UTIL". "C:\" becomes "C:\\*.*", whose empty
  // name makes locate fail, and the figures are then asked for with no folders.
  const std::string pattern = std::string(search_dir) + "\\*.*";
  const std::optional<place> found = locate(pattern, &search_drive);
  // The folder counts only when it lies on the drive asked about.
  if (found && search_drive == index) return asked->free_space(split_folder_path(found->folders));
  return asked->free_space({});
}

std::optional<folder_names> drive_files::name_folder(std::string_view folder) {
  int index = -1;
  // "C:\" names the root as "C:" does.
  if (folder.size() == 3 && folder.back() == '\\') folder.remove_suffix(1);
  const std::optional<place> found = locate(std::string(folder) + "\\*.*", &index);
  if (!found) return std::nullopt;
  const std::vector<std::string> typed = split_folder_path(found->folders);
  dos_drive& drive = *found->drive;
  const std::string* host_root = drive.host_root();
  folder_names names;
  names.host = host_root != nullptr;
  names.dos_path = {static_cast<char>('A' + index), ':'};
  names.long_path = names.host ? *host_root : names.dos_path;
  // Each name below is added with a "/" before it, so a root of "/" would give "//usr". It is put
  // back at the end if no name follows.
  if (names.host && names.long_path == "/") names.long_path.clear();
  std::string parent;
  for (const std::string& name : typed) {
    std::unique_ptr<find_search> search = drive.open_search(parent, find_detail::kinds);
    if (!search) return std::nullopt;
    // As the drives match a name: the 8.3 name, else the long name without regard to case.
    const std::string upper = upper_cased(name);
    std::string short_name;
    std::string long_name;
    file_entry entry;
    while (search->next(entry)) {
      if ((entry.attribute & attr_directory) == 0) continue;
      const std::string_view listed_long = search->long_name();
      if (entry.name_view() == upper) {
        short_name = upper;
        long_name = listed_long.empty() ? upper : std::string(listed_long);
        break;
      }
      // A long-name match is only remembered, and only the first one, because a later entry may
      // still have the typed name as its 8.3 name, which wins and ends the loop.
      if (short_name.empty() && !listed_long.empty() && same_folded(listed_long, name)) {
        short_name = entry.name_view();
        long_name = listed_long;
      }
    }
    // A name the drive finds some other way (an image's stored name) stands as typed.
    if (short_name.empty()) {
      short_name = upper;
      long_name = name;
    }
    names.dos_path += '\\';
    names.dos_path += short_name;
    names.long_path += names.host ? '/' : '\\';
    names.long_path += long_name;
    if (!parent.empty()) parent += '\\';
    // The next level is opened by the short names found so far, even where a long name was typed.
    parent += short_name;
  }
  if (typed.empty()) {
    names.dos_path += '\\';
    if (!names.host) names.long_path += '\\';
    if (names.long_path.empty()) names.long_path.push_back('/');
  }
  return names;
}

void drive_files::read_ahead(std::string_view folder, const read_plan& plan,
                             std::string_view walk_place) {
  const std::optional<place> found = locate(std::string(folder) + "\\*.*");
  // A folder that cannot be located is passed over in silence, since no caller waits for a result.
  if (found) found->drive->read_ahead(found->folders, plan, walk_place);
}

int drive_files::code_page(std::optional<int> drive) {
  return drives_->code_page(drive.value_or(drives_->current_drive()));
}

std::string drive_files::current_directory() {
  const int index = drives_->current_drive();
  std::string text{static_cast<char>('A' + index), ':', '\\'};
  // The text already ends in a backslash, so the first name must not add another: the root gives
  // "C:\", and DOS then WORK give "C:\DOS\WORK".
  bool first = true;
  for (const std::string& name : drives_->current_folders(index)) {
    if (!first) text += '\\';
    text += name;
    first = false;
  }
  return text;
}

}  // namespace vux
