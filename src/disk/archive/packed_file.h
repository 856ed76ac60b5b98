#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// Files packed the ways images are downloaded: one compressed stream, or an archive of
/// files. Known from their own signature, never their name.
enum class packed_kind { none, gzip, xz, bzip2, zstd, zip, seven_zip };

packed_kind packed_kind_of(std::span<const std::uint8_t> head);

bool is_archive(packed_kind kind);

/// "gzip", "xz", "bzip2", "zstd", "ZIP", "7z".
std::string_view packed_name(packed_kind kind);

/// Whether this build reads packed files (through libarchive).
bool packed_files_built();

/// The stream that `file`, compressed as `kind`, holds, unpacked to its end: in memory up to
/// `memory_bound` bytes, beyond it in a temporary file in `folder` that no name leads to.
/// Nothing, with why, when the stream is damaged or cut short (nothing past the damage is
/// kept), the temporary file cannot take it, or the build cannot read `kind`.
opened<byte_source> unpack_stream(const byte_source& file, packed_kind kind,
                                  std::uint64_t memory_bound, const std::string& folder);

/// One item of an archive as it records it.
struct archive_item {
  std::string path;  // as stored, "/" between its parts
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // seconds since 1970, UTC
  bool directory = false;
  bool read_only = false;  // its owner may not write it
};

struct archive_items {
  std::vector<archive_item> items;
  std::string problem;  // empty when every item was read
};

/// Every item of the archive `file` of `kind`, in its order. A problem, and no items, when
/// it is damaged anywhere, any item is encrypted, or the build cannot read it.
archive_items read_archive_items(const byte_source& file, packed_kind kind);

/// The bytes of item `index` (counted as read_archive_items counts them), unpacked as
/// unpack_stream unpacks a stream.
opened<byte_source> unpack_archive_item(const byte_source& file, packed_kind kind,
                                        std::size_t index, std::uint64_t memory_bound,
                                        const std::string& folder);

}  // namespace vux
