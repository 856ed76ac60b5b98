/*
 * Builds integers from single bytes by shifting, so the result depends neither on the host's byte
 * order nor on the field's alignment. Each wider read joins two of half its width.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vux {

/// Fields of on-disk structures, little- and big-endian. REQUIRES: the field lies within
/// `bytes`.
inline std::uint16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The bytes 78 56 34 12 give 5678h and 1234h, joined as 12345678h.
  return std::uint32_t{read_le16(bytes, at)} | (std::uint32_t{read_le16(bytes, at + 2)} << 16);
}

inline std::uint64_t read_le64(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return std::uint64_t{read_le32(bytes, at)} | (std::uint64_t{read_le32(bytes, at + 4)} << 32);
}

inline std::uint16_t read_be16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

inline std::uint32_t read_be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The first half is the high one here, so it is the one shifted.
  return (std::uint32_t{read_be16(bytes, at)} << 16) | std::uint32_t{read_be16(bytes, at + 2)};
}

inline std::uint64_t read_be64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint64_t{read_be32(bytes, at)} << 32) | std::uint64_t{read_be32(bytes, at + 4)};
}

}  // namespace vux
