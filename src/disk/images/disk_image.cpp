/*
 * Finds out what format an image file has and opens the raw disk inside it. format_of reads the
 * head and, if that tells nothing, the sectors and the end of the file; open_disk_within then
 * hands the file to the opener for that format. A compressed image is unpacked and goes through
 * both again, with a count of the layers. Ownership of the file moves along with each step.
 */
#include "disk/images/disk_image.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "disk/archive/packed_file.h"
#include "disk/cd/cd_sectors.h"
#include "disk/cd/nrg_image.h"
#include "disk/containers/container_libraries.h"
#include "disk/containers/vdi_disk.h"
#include "disk/source/spooled_bytes.h"

namespace vux {
namespace {

// A compressed image that holds a compressed image is unpacked again, this often.
constexpr int max_unpackings = 3;

// The text is compared as unsigned bytes: where char is signed, the last one of "QFI\xFB" is
// negative and would never equal 0xFB.
bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A shorter file gives a shorter head, 72 bytes for one of 72. A failed read gives an empty head,
// which matches no text signature.
std::vector<std::uint8_t> head_of(const byte_source& file, std::uint64_t bytes) {
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min(file.size(), bytes)));
  if (!file.read(0, head)) head.clear();
  return head;
}

opened<byte_source> open_disk_within(std::unique_ptr<byte_source> file, const image_files& files,
                                     int unpackings) {
  switch (format_of(*file)) {
    case disk_format::raw: return {std::move(file), {}};
    case disk_format::vhd: return open_vhdi_disk(std::move(file), files.path);
    case disk_format::qcow: return open_qcow_disk(std::move(file), files.path);
    case disk_format::vmdk: return open_vmdk_disk(std::move(file), files.path);
    case disk_format::vdi: return open_vdi_disk(std::move(file));
    case disk_format::cd_sheet: {
      const std::vector<std::uint8_t> head = head_of(*file, 4096);
      return open_cd_sheet(*file, cd_sheet_kind_of(head), last_name_part(files.path), files.beside);
    }
    case disk_format::raw_cd: {
      // format_of answers raw_cd only when raw_layout_of has a value, so it can be dereferenced
      // here.
      const cd_data_track whole{{}, 0, std::nullopt, *raw_layout_of(*file)};
      return cd_track_source(std::move(file), whole);
    }
    case disk_format::nrg: {
      // The track must be known before the file is moved into its source.
      const cd_sheet_result read = read_nrg_image(*file);
      if (!read.track) return {nullptr, read.problem};
      return cd_track_source(std::move(file), *read.track);
    }
    case disk_format::packed: {
      // The count starts at 0, so three layers are unpacked and a fourth, met at 3, is refused.
      if (unpackings == max_unpackings) return {nullptr, "compressed too many times over"};
      const packed_kind kind = packed_kind_of(head_of(*file, 16));
      opened<byte_source> unpacked =
          unpack_stream(*file, kind, unpacked_in_memory, temporary_folder());
      if (!unpacked.value) return unpacked;
      // Lets go of the compressed file before the next layer is opened, so that the layers do not
      // pile up.
      file.reset();
      // `files` is still that of the outermost image: names recorded inside are looked for beside
      // the compressed file.
      return open_disk_within(std::move(unpacked.value), files, unpackings + 1);
    }
    case disk_format::archive: return {nullptr, "an archive, which holds files but no one disk"};
  }
  return {nullptr, {}};
}

}  // namespace

disk_format format_of(const byte_source& file) {
  const std::vector<std::uint8_t> head = head_of(file, 4096);
  if (starts_with(head, "vhdxfile") || starts_with(head, "conectix")) return disk_format::vhd;
  if (starts_with(head, "QFI\xFB")) return disk_format::qcow;
  if (starts_with(head, "KDMV") || starts_with(head, "COWD") ||
      starts_with(head, "# Disk DescriptorFile")) {
    return disk_format::vmdk;
  }
  // The head may be shorter than 512 bytes, and a span must not be asked for more than it has.
  if (is_vdi_signature(std::span(head).first(std::min<std::size_t>(head.size(), 512)))) {
    return disk_format::vdi;
  }
  const packed_kind packed = packed_kind_of(head);
  // Archives are packed kinds too, so they must be told apart before the test for none.
  if (is_archive(packed)) return disk_format::archive;
  if (packed != packed_kind::none) return disk_format::packed;
  if (cd_sheet_kind_of(head) != cd_sheet_kind::none) return disk_format::cd_sheet;
  if (raw_layout_of(file)) return disk_format::raw_cd;
  // A fixed VHD is the raw disk followed by its footer; a Nero image ends in its own.
  std::array<std::uint8_t, 512> tail{};
  // 1024 bytes are the least that hold one sector of disk and the footer. The size test also keeps
  // the subtraction from wrapping round on a tiny file.
  if (file.size() >= 1024 && file.read(file.size() - 512, tail) && starts_with(tail, "conectix")) {
    return disk_format::vhd;
  }
  if (is_nrg_image(file)) return disk_format::nrg;
  return disk_format::raw;
}

image_files host_files_beside(const std::string& path) {
  const std::string folder = folder_of(path);
  // The folder is captured by value, since the opener is used after this function has returned.
  return {path, [folder](std::string_view name) -> std::unique_ptr<byte_source> {
            // Only a bare name is looked up: "a.bin" is opened in the folder, "sub/a.bin" and an
            // empty name give nothing.
            if (name.empty() || name.find('/') != std::string_view::npos) return nullptr;
            return open_file_source(folder + "/" + std::string(name));
          }};
}

opened<byte_source> open_disk(std::unique_ptr<byte_source> file, const image_files& files) {
  return open_disk_within(std::move(file), files, 0);
}

}  // namespace vux
