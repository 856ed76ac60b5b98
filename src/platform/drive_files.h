#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"

namespace vux {

/// The DOS file services over a table of drives. What every kind of drive shares lives here:
/// DOS paths with drive letters, current directories, "." and "..", and the filter of the
/// attribute mask and the name pattern.
class drive_files final : public dos_files {
 public:
  explicit drive_files(std::unique_ptr<drive_set> drives)
      : owned_(std::move(drives)), drives_(owned_.get()) {}
  /// Over drives the caller keeps, which outlive these services.
  explicit drive_files(drive_set& drives) : drives_(&drives) {}

  bool find_first(std::string_view path, std::uint8_t attr_mask, find_record& record,
                  find_detail detail = find_detail::full) override;
  bool find_next(find_record& record) override;
  std::optional<disk_space> get_disk_free_space(std::optional<int> drive,
                                                std::string_view search_dir) override;
  std::string current_directory() override;
  std::optional<folder_names> name_folder(std::string_view folder) override;
  void read_ahead(std::string_view folder, const read_plan& plan,
                  std::string_view walk_place) override;
  int code_page(std::optional<int> drive) override;

 private:
  // Where a path leads; the views are valid until the next call of locate.
  struct place {
    dos_drive* drive = nullptr;
    std::string_view folders;  // a folder path
    std::string_view last;
  };

  // The drive and folders a path leads to; nothing for an invalid path or drive, and then
  // `error` says which.
  std::optional<place> locate(std::string_view path, int* drive_index = nullptr,
                              find_error* error = nullptr);
  bool start_search(std::string_view path, std::uint8_t attr_mask, find_detail detail,
                    find_record& record);
  // The folder path of the current directory of drive `index`.
  std::string_view current_path(int index);

  std::unique_ptr<drive_set> owned_;
  drive_set* drives_;
  folder_path_builder paths_;
  std::array<std::optional<std::string>, 26> current_paths_;
};

}  // namespace vux
