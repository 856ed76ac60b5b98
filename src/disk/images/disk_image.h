#pragma once

#include <memory>
#include <string>

#include "disk/cd/cd_sheet.h"
#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// The formats a disk image file may have, known from its own signature, never its name.
enum class disk_format {
  raw,
  vhd,
  qcow,
  vmdk,
  vdi,
  cd_sheet,  // a cue sheet, a cdrdao table of contents, a CloneCD .ccd
  raw_cd,    // raw CD sectors, MODE1 or MODE2, named alone
  nrg,       // Nero
  packed,    // gzip, xz, bzip2, zstd
  archive,   // ZIP, 7z: a drive of its own, no disk
};

/// The format of `file`: VHD and VHDX (a fixed VHD by the footer after its raw disk), QCOW,
/// VMDK (sparse, or a descriptor), VDI, the CD sheets, raw CD sectors (their sync pattern),
/// Nero (its footer), the compressions and archives; raw when it has none of their marks.
disk_format format_of(const byte_source& file);

/// Where the files that an image names besides itself are looked for: beside it, by the last
/// part of the names it records.
struct image_files {
  std::string path;      // the image's own: containers look in its folder
  beside_opener beside;  // a bare name beside the image
};

/// The files beside the host file `path`.
image_files host_files_beside(const std::string& path);

/// The memory that one unpacked image may take; a larger one is unpacked into a temporary
/// file.
inline constexpr std::uint64_t unpacked_in_memory = std::uint64_t{64} << 20;

/// The raw disk that `file`, an image opened read-only, holds: the file itself, what its
/// container holds, the data track of a CD it describes or holds, or what it holds
/// compressed, unpacked. An archive holds no one disk: it is a drive of its own.
opened<byte_source> open_disk(std::unique_ptr<byte_source> file, const image_files& files);

}  // namespace vux
