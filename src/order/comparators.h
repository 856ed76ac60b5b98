#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/file_entry.h"

namespace vux {

/// What a listing is sorted by: the name, the extension, the size, the date and time, or
/// nothing (the directory's own order).
enum class sort_key { name, extension, size, date, position };

/// A sort order: the key, and for the size and the date, whether the largest or newest come
/// first. The other keys always sort ascending.
struct sort_rule {
  sort_key key = sort_key::name;
  bool descending = false;
  friend bool operator==(const sort_rule&, const sort_rule&) = default;
};

/// A comparison rule: greater than 0 when `first` belongs after `second`. Only the size and
/// date rules read `descending`.
using sort_comparator = int (*)(const file_entry& first, const file_entry& second, bool descending);

/// Names byte by byte as unsigned values: -1, 0 or +1; a prefix is the smaller.
int compare_names(std::string_view first, std::string_view second);

/// The comparison rule of `key`.
sort_comparator sort_compare_of(sort_key key);

// The five rules are defined here, so that the sort can have them inlined: comparing is most
// of what a sort does.

inline int cmp_position(const file_entry&, const file_entry&, bool) { return 0; }

inline int cmp_name(const file_entry& first, const file_entry& second, bool) {
  // The hot path of the default sort. Names are zero to the end of their field, so the
  // whole fields compare as the names do: bytes 0-7, then 5-12, each read as one big-endian
  // number (the three bytes the two reads share are equal by the time the second is made).
  static_assert(sizeof first.name == 13);
  for (const std::size_t from : {std::size_t{0}, std::size_t{5}}) {
    std::uint64_t a, b;
    std::memcpy(&a, first.name + from, 8);
    std::memcpy(&b, second.name + from, 8);
    a = __builtin_bswap64(a);
    b = __builtin_bswap64(b);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

inline int cmp_date(const file_entry& first, const file_entry& second, bool descending) {
  const int older_first = descending ? 1 : -1;  // the sign the older of two entries gets
  if (first.date < second.date) return older_first;
  if (first.date > second.date) return -older_first;
  if (first.time < second.time) return older_first;
  if (first.time > second.time) return -older_first;
  return cmp_name(first, second, descending);
}

inline int cmp_size(const file_entry& first, const file_entry& second, bool descending) {
  const int smaller_first = descending ? 1 : -1;  // the sign the smaller of two entries gets
  if (first.size > second.size) return -smaller_first;
  if (first.size < second.size) return smaller_first;
  return cmp_name(first, second, descending);
}

/// A name's extension as cmp_ext compares it: whether the name has a dot, and the bytes after
/// its first dot, zero-padded, as two big-endian numbers.
struct name_extension {
  bool found = false;
  std::uint64_t first = 0;  // its bytes 0-7
  std::uint64_t rest = 0;   // its bytes 8-15
};

inline name_extension extension_of(const file_entry& entry) {
  // Word at a time, since the extension sort compares many times more often than it lists:
  // (v - ones) & ~v & highs flags the zero bytes of v, the lowest flag being the first.
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = 0x8080808080808080;
  constexpr std::uint64_t dots = 0x2E2E2E2E2E2E2E2E;
  const auto first_zero = [](std::uint64_t v) {
    const std::uint64_t flags = (v - ones) & ~v & highs;
    return flags == 0 ? 8u : static_cast<unsigned>(__builtin_ctzll(flags)) / 8;
  };
  const auto bytes_below = [](unsigned count) {  // a mask of the lowest `count` bytes, 0-7
    return count == 0 ? std::uint64_t{0} : ~std::uint64_t{0} >> (64 - 8 * count);
  };
  // Bytes 0-7 of the field, and its bytes 8-12 with zeros above; byte 0 the lowest.
  std::uint64_t low, high;
  std::memcpy(&low, entry.name, 8);
  std::memcpy(&high, entry.name + 5, 8);
  high >>= 24;
  // The name ends at its first zero byte, at byte 13 at the latest: what follows goes.
  const unsigned zero_in_low = first_zero(low);
  const unsigned end = zero_in_low < 8 ? zero_in_low : 8 + first_zero(high);
  if (end < 8) {
    low &= bytes_below(end);
    high = 0;
  } else {
    high &= bytes_below(end - 8);
  }
  const unsigned dot_in_low = first_zero(low ^ dots);
  const unsigned dot = dot_in_low < 8 ? dot_in_low : 8 + first_zero(high ^ dots);
  if (dot >= end) return {};
  // The bytes after the dot, moved down to byte 0.
  const unsigned from = dot + 1;  // 1 to 13
  if (from >= 8) return {true, __builtin_bswap64(high >> (8 * (from - 8))), 0};
  return {true, __builtin_bswap64(low >> (8 * from) | high << (64 - 8 * from)),
          __builtin_bswap64(high >> (8 * from))};
}

inline int cmp_ext(const file_entry& first, const file_entry& second, bool descending) {
  const name_extension a = extension_of(first);
  const name_extension b = extension_of(second);
  if (!a.found) return b.found ? -1 : cmp_name(first, second, descending);
  if (!b.found) return 1;
  // Zero-padded, the extensions compare as names do: the one that ends first is the smaller.
  if (a.first != b.first) return a.first < b.first ? -1 : 1;
  if (a.rest != b.rest) return a.rest < b.rest ? -1 : 1;
  return cmp_name(first, second, descending);
}

}  // namespace vux
