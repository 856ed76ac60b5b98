#pragma once

#include <string>
#include <string_view>

#include "platform/dos_drive.h"
#include "platform/image_part.h"
#include "platform/opened.h"

namespace vux {

/// The drive of the image file (or block device) at `path`, opened once, read-only: the
/// volume found on the disk the file holds (raw; in a VHD, VHDX, QCOW, VMDK or VDI
/// container; the data track of a CD kept as a cue sheet, a table of contents, a CloneCD or
/// Nero image or raw sectors; compressed with gzip, xz, bzip2 or zstd), as a FAT drive or a
/// CD-ROM (ISO 9660); see volume_of for which volume and `part.partition`. With `part.boot`,
/// the volume of the CD's El Torito boot image in place of the CD's own. A ZIP or 7z archive
/// is a drive of its own, with no part to name. Or why there is none.
opened<dos_drive> open_image_drive(const std::string& path, const image_part& part);

/// The drive of the image that lies inside the archive at `path`, at `member`: a path below
/// the archive's root, "\" or "/" between its parts, each named as the archive's drive names
/// it (its 8.3 alias or its stored name). The image is unpacked as a compressed one is; the
/// files it names besides itself (a cue sheet's track) are looked for beside it in the
/// archive. Or why there is none, `unrecognized` when the file at `path` is no archive.
opened<dos_drive> open_archive_image_drive(const std::string& path, std::string_view member,
                                           const image_part& part);

}  // namespace vux
