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

  std::string_view long_name() const override {
    return source_ ? source_->long_name() : std::string_view();
  }

 private:
  std::unique_ptr<find_search> source_;
  name_pattern pattern_;
  std::uint8_t mask_;
};

}  // namespace

std::string_view drive_files::current_path(int index) {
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
  if (drive_index != nullptr) *drive_index = index;
  dos_drive* drive = drives_->drive(index);
  if (drive == nullptr) {
    const bool said_why = drives_->unreadable(index) || drives_->explained(index);
    return fail(said_why ? find_error::unreadable_image : find_error::invalid_drive);
  }
  const std::string_view start = parsed->absolute ? std::string_view() : current_path(index);
  const std::optional<std::string_view> folders = paths_.build(start, parsed->folders);
  if (!folders) return fail(find_error::path_not_found);
  return place{drive, *folders, parsed->last};
}

bool drive_files::start_search(std::string_view path, std::uint8_t attr_mask, find_detail detail,
                               find_record& record) {
  record.search.reset();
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
  const std::string pattern = std::string(search_dir) + "\\*.*";
  const std::optional<place> found = locate(pattern, &search_drive);
  if (found && search_drive == index) return asked->free_space(split_folder_path(found->folders));
  return asked->free_space({});
}

int drive_files::code_page(std::optional<int> drive) {
  return drives_->code_page(drive.value_or(drives_->current_drive()));
}

std::string drive_files::current_directory() {
  const int index = drives_->current_drive();
  std::string text{static_cast<char>('A' + index), ':', '\\'};
  bool first = true;
  for (const std::string& name : drives_->current_folders(index)) {
    if (!first) text += '\\';
    text += name;
    first = false;
  }
  return text;
}

}  // namespace vux
