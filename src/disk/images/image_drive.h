#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dos_drive.h"

namespace vux {

/// A drive over a disk image, or why the image gives none.
struct image_drive {
  std::unique_ptr<dos_drive> drive;
  std::string problem;  // empty when `drive` is there
};

/// The drive of the image file (or block device) at `path`: a CD-ROM image (ISO 9660) when
/// no `partition` is asked for and the file is one, otherwise a FAT volume of the disk the
/// file holds (raw, or in a VHD, VHDX, QCOW, VMDK or VDI container): the bare volume or
/// first FAT partition, or the partition numbered `partition`.
image_drive open_image_drive(const std::string& path, std::optional<int> partition);

/// The path and partition number of a drive's mapping "disk.img@5": nothing when `value`
/// does not end in "@" and a number from 1 to 255.
struct image_mapping {
  std::string path;
  int partition = 0;
};
std::optional<image_mapping> split_partition_suffix(const std::string& value);

}  // namespace vux
