#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_drive.h"
#include "platform/folder_walk.h"

namespace vux::testing {

/// A drive whose folders and entries are held in memory, as a test states them: 8.3 names,
/// each folder's entries in the order they were added, "." and ".." first below the root.
/// Names are matched without regard to the case of a-z, and paths are walked by the drives'
/// own walk, with bounds a test can make small.
class memory_drive final : public dos_drive {
 public:
  explicit memory_drive(walk_bounds bounds = {});

  /// Adds the entry `path` names ("SUB\README.TXT"), and the folders on its way that are not
  /// there yet. A folder is an entry whose attribute has the directory bit. REQUIRES: no
  /// name on the way names a file.
  void add(std::string_view path, std::uint8_t attribute = attr_archive, std::int64_t size = 0,
           std::string long_name = {});

  std::unique_ptr<find_search> open_search(std::string_view path, find_detail detail) override;
  std::optional<disk_space> free_space(std::span<const std::string> folders) override;

  /// How many names the walk has looked up in a folder's entries: a name it remembers costs
  /// none.
  int lookups() const { return lookups_; }
  /// How many folders the walk remembers, the root's and its chain's included.
  std::size_t remembered() const { return walk_.remembered(); }

 private:
  struct entry {
    file_entry shown;
    std::string long_name;
    std::size_t folder = 0;  // of a folder entry: its index in folders_
  };
  struct folder {
    std::vector<entry> entries;
  };
  using walk = folder_walk<std::size_t>;  // a node is the index of its folder
  struct walk_steps;

  std::deque<folder> folders_;  // 0 is the root; a deque, so that searches keep theirs
  walk walk_;
  int lookups_ = 0;
};

/// The drives of a test: C: alone, over `drive`, the current drive at its root.
class memory_drives final : public drive_set {
 public:
  explicit memory_drives(dos_drive& drive) : drive_(drive) {}

  dos_drive* drive(int index) const override { return index == 2 ? &drive_ : nullptr; }
  int current_drive() const override { return 2; }
  std::span<const std::string> current_folders(int) override { return {}; }

 private:
  dos_drive& drive_;
};

}  // namespace vux::testing
