#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vux {

/// Little-endian fields of on-disk FAT structures. REQUIRES: the field lies within `bytes`.
inline std::uint16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{read_le16(bytes, at)} | (std::uint32_t{read_le16(bytes, at + 2)} << 16);
}

inline std::uint64_t read_le64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint64_t{read_le32(bytes, at)} | (std::uint64_t{read_le32(bytes, at + 4)} << 32);
}

}  // namespace vux
