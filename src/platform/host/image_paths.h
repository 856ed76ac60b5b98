#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_part.h"

namespace vux {

/// A host path that passes through a file: the file holds a disk image, and the rest of the
/// path lies inside it.
struct path_through_file {
  std::string shown;  // the path up to the file as typed, its suffix too: "/x/disk.img@2"
  image_name file;    // the file's own absolute path, links resolved, and the part of it shown
  // The names after the file, in order, "." and ".." among them as typed, and a "." last where
  // the path ends in "/"; each may lead into the next image, where a format says where a path
  // inside it continues.
  std::vector<std::string> inside;
};

/// Walks the host path `path` (from `current_dir` when relative) one name at a time, and
/// cuts it at the first name that is a regular file or a block device, or is one with its
/// "@N", "@boot" or "@boot@N" taken off, when more of the path follows it ("disk.img/",
/// "disk.img@2/DOS", "cd.iso@boot/"). A name is taken whole first: the suffix counts only when
/// no file has the whole name. Nothing when
/// the path passes through no such file, or names one only as its last name.
std::optional<path_through_file> split_at_file(std::string_view path, std::string_view current_dir);

}  // namespace vux
