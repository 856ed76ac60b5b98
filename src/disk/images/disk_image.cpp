#include "disk/images/disk_image.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "disk/containers/container_libraries.h"
#include "disk/containers/vdi_disk.h"

namespace vux {
namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

disk_format format_of(const byte_source& file) {
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), 512)));
  if (!file.read(0, head)) return disk_format::raw;
  if (starts_with(head, "vhdxfile") || starts_with(head, "conectix")) return disk_format::vhd;
  if (starts_with(head, "QFI\xFB")) return disk_format::qcow;
  if (starts_with(head, "KDMV") || starts_with(head, "COWD") ||
      starts_with(head, "# Disk DescriptorFile")) {
    return disk_format::vmdk;
  }
  if (is_vdi_signature(head)) return disk_format::vdi;
  // A fixed VHD is the raw disk followed by its footer.
  std::array<std::uint8_t, 512> tail{};
  if (file.size() >= 1024 && file.read(file.size() - 512, tail) && starts_with(tail, "conectix")) {
    return disk_format::vhd;
  }
  return disk_format::raw;
}

opened<byte_source> open_disk(std::unique_ptr<byte_source> file, const std::string& path) {
  switch (format_of(*file)) {
    case disk_format::raw: return {std::move(file), {}};
    case disk_format::vhd: return open_vhdi_disk(std::move(file), path);
    case disk_format::qcow: return open_qcow_disk(std::move(file), path);
    case disk_format::vmdk: return open_vmdk_disk(std::move(file), path);
    case disk_format::vdi: return open_vdi_disk(std::move(file));
  }
  return {nullptr, {}};
}

}  // namespace vux
