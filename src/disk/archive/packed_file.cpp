/*
 * Recognises a packed file by comparing its first bytes with fixed signatures, and gives each kind
 * the name that messages show.
 */
#include "disk/archive/packed_file.h"

#include <algorithm>
#include <array>

namespace vux {
namespace {

bool starts_with(std::span<const std::uint8_t> head, std::span<const std::uint8_t> magic) {
  // The length is tested first, so a head shorter than the signature is simply no match and is not
  // read past its end.
  return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
}

}  // namespace

packed_kind packed_kind_of(std::span<const std::uint8_t> head) {
  static constexpr std::array<std::uint8_t, 3> gzip{0x1F, 0x8B, 0x08};
  static constexpr std::array<std::uint8_t, 6> xz{0xFD, '7', 'z', 'X', 'Z', 0x00};
  static constexpr std::array<std::uint8_t, 3> bzip2{'B', 'Z', 'h'};
  static constexpr std::array<std::uint8_t, 4> zstd{0x28, 0xB5, 0x2F, 0xFD};
  static constexpr std::array<std::uint8_t, 4> zip{'P', 'K', 0x03, 0x04};
  // A ZIP without items begins with its end record, having no file header for the signature above
  // to match.
  static constexpr std::array<std::uint8_t, 4> empty_zip{'P', 'K', 0x05, 0x06};
  static constexpr std::array<std::uint8_t, 6> seven_zip{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
  if (starts_with(head, gzip)) return packed_kind::gzip;
  if (starts_with(head, xz)) return packed_kind::xz;
  // Three plain letters could open an ordinary text, so the block-size digit of bzip2, 1 to 9,
  // must follow; the size test guards head[3].
  if (starts_with(head, bzip2) && head.size() > 3 && head[3] >= '1' && head[3] <= '9') {
    return packed_kind::bzip2;
  }
  if (starts_with(head, zstd)) return packed_kind::zstd;
  if (starts_with(head, zip) || starts_with(head, empty_zip)) return packed_kind::zip;
  if (starts_with(head, seven_zip)) return packed_kind::seven_zip;
  return packed_kind::none;
}

bool is_archive(packed_kind kind) {
  return kind == packed_kind::zip || kind == packed_kind::seven_zip;
}

std::string_view packed_name(packed_kind kind) {
  switch (kind) {
    case packed_kind::gzip: return "gzip";
    case packed_kind::xz: return "xz";
    case packed_kind::bzip2: return "bzip2";
    case packed_kind::zstd: return "zstd";
    case packed_kind::zip: return "ZIP";
    case packed_kind::seven_zip: return "7z";
    case packed_kind::none: break;
  }
  // Reached for `none`, whose name is empty.
  return {};
}

}  // namespace vux
