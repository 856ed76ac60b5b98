#pragma once

#include <string>

namespace vux::testing {

/// Makes the folder `name` in the host folder `base`, `name` in that, and so on, `depth`
/// levels down, each made from the one above: deeper than any path the host takes at once.
void make_folder_chain(const std::string& base, const std::string& name, int depth);

/// Removes what make_folder_chain made, from the deepest folder up.
void remove_folder_chain(const std::string& base, const std::string& name, int depth);

/// Makes a FAT32 image whose root holds the folder `name`, which holds `name`, and so on,
/// `depth` levels down: mkfs.fat makes the volume, and each folder (one cluster holding ".",
/// ".." and the next) is written straight into it. `name` is an 8.3 name in upper case.
void make_deep_fat32(const std::string& image, const std::string& name, int depth);

}  // namespace vux::testing
