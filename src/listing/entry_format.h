#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/disk_figures.h"
#include "platform/file_entry.h"

namespace vux {

/// Width of every entry text, so that two of them and the bar always fit 80 columns.
inline constexpr std::size_t entry_text_width = 38;

/// The text of one entry, held without the heap: listings format every entry once.
struct entry_text {
  char text[entry_text_width];
  std::string_view view() const { return {text, entry_text_width}; }
};

/// The entry text: name, size or "<DIR>", date, time; always `entry_text_width` characters.
/// A file (not a directory) adds its size to `totals.total_bytes` and its clusters to
/// `totals.total_clusters`.
entry_text format_entry(const file_entry& entry, listing_totals& totals,
                        std::uint64_t cluster_bytes);

/// `size` rounded up to whole clusters; 0 when `cluster_bytes` is 0 (the free-space query
/// failed).
std::uint64_t size_to_clusters(std::uint64_t size, std::uint64_t cluster_bytes);

/// The space the counted clusters occupy, as whole kilobytes, a dot and the tenths cut off:
/// "1.5".
std::string format_kb(const listing_totals& totals, std::uint64_t cluster_bytes);

/// The free bytes of the listed drive: free clusters times cluster size; 0 when the query
/// failed.
std::uint64_t free_bytes(const disk_figures& disk);

}  // namespace vux
