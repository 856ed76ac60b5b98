#include "disk/images/disk_image.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "disk/containers/container_libraries.h"
#include "disk/containers/vdi_disk.h"
#include "disk/source/byte_source.h"

namespace vux {
namespace {

enum class container { raw, vhd, qcow, vmdk, vdi };

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

container container_of(const byte_source& file) {
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), 512)));
  if (!file.read(0, head)) return container::raw;
  if (starts_with(head, "vhdxfile") || starts_with(head, "conectix")) return container::vhd;
  if (starts_with(head, "QFI\xFB")) return container::qcow;
  if (starts_with(head, "KDMV") || starts_with(head, "COWD") ||
      starts_with(head, "# Disk DescriptorFile")) {
    return container::vmdk;
  }
  if (is_vdi_signature(head)) return container::vdi;
  // A fixed VHD is the raw disk followed by its footer.
  std::array<std::uint8_t, 512> tail{};
  if (file.size() >= 1024 && file.read(file.size() - 512, tail) && starts_with(tail, "conectix")) {
    return container::vhd;
  }
  return container::raw;
}

}  // namespace

disk_bytes open_disk_image(const std::string& path) {
  std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "cannot be opened, or is no file"};
  switch (container_of(*file)) {
    case container::raw: return {std::move(file), {}};
    case container::vhd: return open_vhdi_disk(path);
    case container::qcow: return open_qcow_disk(path);
    case container::vmdk: return open_vmdk_disk(path);
    case container::vdi: return open_vdi_disk(std::move(file));
  }
  return {nullptr, {}};
}

}  // namespace vux
