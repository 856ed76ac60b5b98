#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vux {

/// Which part of an image file a drive shows, as the end of its name gives it: the volume
/// of the disk the file holds, or of a partition of it ("@N"), or of the boot image of a CD
/// ("@boot", "@boot@N").
struct image_part {
  image_part() = default;
  image_part(std::nullopt_t) {}
  image_part(int partition_number) : partition(partition_number) {}
  image_part(std::optional<int> partition_number) : partition(partition_number) {}
  image_part(bool boot_image, std::optional<int> partition_number)
      : boot(boot_image), partition(partition_number) {}

  bool boot = false;
  std::optional<int> partition;  // as typed: the disk tells whether it has it

  friend bool operator==(const image_part&, const image_part&) = default;
};

/// A name split into the image file's own and the part that its end names.
struct image_name {
  std::string path;
  image_part part;

  friend bool operator==(const image_name&, const image_name&) = default;
};

/// The image and part of `value` when it ends in "@N" (N of up to nine digits), "@boot" or
/// "@boot@N" after at least one other character; nothing otherwise.
std::optional<image_name> split_image_part(std::string_view value);

/// The end of a name that names `part`: "", "@N", "@boot" or "@boot@N".
std::string image_part_suffix(const image_part& part);

}  // namespace vux
