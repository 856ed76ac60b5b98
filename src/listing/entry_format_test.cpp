/*
 * Pins the fixed-width entry text and the cluster, kilobyte and free-space arithmetic with exact
 * results. `make_entry` packs calendar values into date and time fields, which `format_entry`
 * unpacks again, so the expected texts cover both directions. The text tests start with fresh
 * totals and look at the text alone; one test carries a single totals object through several calls
 * to show what each entry adds.
 */
#include "listing/entry_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vux {
namespace {

// Calendar values with the full year; the entry text shows no seconds.
struct stamp {
  int year, month, day, hours, minutes, seconds;
};

file_entry make_entry(const char* name, std::uint8_t attribute, std::int64_t size, stamp at) {
  file_entry entry;
  set_entry_name(entry, name);
  entry.attribute = attribute;
  entry.size = size;
  entry.date = pack_dos_date(at.year, at.month, at.day);
  entry.time = pack_dos_time(at.hours, at.minutes, at.seconds);
  return entry;
}

// Shared by cases that are not about the stamp; 14:30 comes out as 02:30p.
constexpr stamp day_1989 = {1989, 3, 15, 14, 30, 0};

// The fields fill 38 characters: 13 for the name, 7 for the size, two blanks, 8 for the date, two
// blanks and 6 for the time.
TEST(format_entry, texts) {
  struct entry_case {
    const char* name;
    file_entry entry;
    const char* text;
  };
  // Sizes above 9,999,999 take the first unit that gives at most 999,999, rounded up: 10,000,000 /
  // 1024 is 9765.6, so 9766K, while one byte over 999,999K would be 1,000,000K and becomes 977M. A
  // name is split at its first dot only if the parts fit 8 and 3; in A.B.TXT five characters
  // follow that dot, so it stays whole. Hour 0 shows as 12 with an a, hour 12 as 12 with a p.
  const entry_case cases[] = {
      {"file with an extension", make_entry("README.TXT", attr_archive, 1234, day_1989),
       "README   TXT    1234  03/15/89  02:30p"},
      {"directory", make_entry("SRC", attr_directory, 0, {1989, 11, 2, 9, 5, 0}),
       "SRC            <DIR>  11/02/89  09:05a"},
      {"file without an extension", make_entry("MAKEFILE", 0, 512, {1989, 1, 4, 0, 7, 0}),
       "MAKEFILE         512  01/04/89  12:07a"},
      {"dot", make_entry(".", attr_directory, 0, {1989, 1, 4, 12, 0, 0}),
       ".              <DIR>  01/04/89  12:00p"},
      {"dot dot", make_entry("..", attr_directory, 0, {1989, 1, 4, 12, 0, 0}),
       "..             <DIR>  01/04/89  12:00p"},
      {"a directory with a dot keeps its name whole",
       make_entry("OLD.DIR", attr_directory, 0, day_1989),
       "OLD.DIR        <DIR>  03/15/89  02:30p"},
      {"short parts", make_entry("A.C", 0, 0, day_1989), "A        C         0  03/15/89  02:30p"},
      {"a percent sign is text", make_entry("100%.%S", 0, 7, day_1989),
       "100%     %S        7  03/15/89  02:30p"},
      {"23:59", make_entry("T", 0, 1, {1990, 1, 1, 23, 59, 58}),
       "T                  1  01/01/90  11:59p"},
      {"12:01", make_entry("T", 0, 1, {1990, 1, 1, 12, 1, 0}),
       "T                  1  01/01/90  12:01p"},
      {"midnight", make_entry("T", 0, 1, {1990, 1, 1, 0, 0, 0}),
       "T                  1  01/01/90  12:00a"},
      {"2000", make_entry("T", 0, 1, {2000, 2, 29, 1, 2, 0}),
       "T                  1  02/29/00  01:02a"},
      {"2026", make_entry("T", 0, 1, {2026, 12, 31, 8, 0, 0}),
       "T                  1  12/31/26  08:00a"},
      {"2107", make_entry("T", 0, 1, {2107, 12, 31, 23, 59, 58}),
       "T                  1  12/31/07  11:59p"},
      {"largest plain size", make_entry("BIG", 0, 9'999'999, day_1989),
       "BIG          9999999  03/15/89  02:30p"},
      {"10,000,000 bytes in kilobytes, rounded up", make_entry("BIG", 0, 10'000'000, day_1989),
       "BIG            9766K  03/15/89  02:30p"},
      {"largest in kilobytes", make_entry("BIG", 0, 999'999LL * 1024, day_1989),
       "BIG          999999K  03/15/89  02:30p"},
      {"one byte more is megabytes", make_entry("BIG", 0, 999'999LL * 1024 + 1, day_1989),
       "BIG             977M  03/15/89  02:30p"},
      {"5 GB", make_entry("BIG", 0, 5LL << 30, day_1989), "BIG            5120M  03/15/89  02:30p"},
      {"2 TB in gigabytes", make_entry("BIG", 0, 2LL << 40, day_1989),
       "BIG            2048G  03/15/89  02:30p"},
      {"the largest size", make_entry("BIG", 0, INT64_MAX, day_1989),
       "BIG            8192P  03/15/89  02:30p"},
      {"a negative size is empty", make_entry("BAD", 0, -12'345'678, day_1989),
       "BAD                0  03/15/89  02:30p"},
      {"parts too long for 8.3 are shown whole", make_entry("ABCDEFGHI.X", 0, 1, day_1989),
       "ABCDEFGHI.X        1  03/15/89  02:30p"},
      {"an extension too long for 8.3", make_entry("A.B.TXT", 0, 1, day_1989),
       "A.B.TXT            1  03/15/89  02:30p"},
  };
  for (const auto& c : cases) {
    listing_totals totals;
    EXPECT_EQ(format_entry(c.entry, totals, 512).view(), c.text) << c.name;
  }
}

// Fields are shown as stored, with no calendar check: year field 127 + 80 is 207, cut to 07, and
// hour 31 less 12 is 19.
TEST(format_entry, damaged_stamps_keep_the_width) {
  file_entry entry = make_entry("README.TXT", 0, 1, day_1989);
  entry.date = 0xffff;  // month 15, day 31, year 2107
  entry.time = 0xffff;  // hour 31, minute 63
  listing_totals totals;
  EXPECT_EQ(format_entry(entry, totals, 512).view(), "README   TXT       1  15/31/07  19:63p");
}

TEST(format_entry, an_unterminated_name_is_not_read_past) {
  file_entry entry = make_entry("X", 0, 1, day_1989);
  // Filling the whole array leaves no terminator, so the name's length has to be bounded by the
  // array.
  std::fill(std::begin(entry.name), std::end(entry.name), 'N');
  listing_totals totals;
  EXPECT_EQ(format_entry(entry, totals, 512).view(), "NNNNNNNNNNNNN      1  03/15/89  02:30p");
}

TEST(format_entry, files_add_to_the_totals_and_directories_do_not) {
  listing_totals totals;
  format_entry(make_entry("README.TXT", 0, 1234, day_1989), totals, 512);
  EXPECT_EQ(totals.total_bytes, 1234u);
  // 1234 bytes need 2.4 clusters of 512, so 3 are counted.
  EXPECT_EQ(totals.total_clusters, 3u);
  // This directory has a size of 4096, and still neither total may move.
  format_entry(make_entry("SRC", attr_directory, 4096, day_1989), totals, 512);
  EXPECT_EQ(totals.total_bytes, 1234u);
  EXPECT_EQ(totals.total_clusters, 3u);
  format_entry(make_entry("HUGE.ISO", 0, 5LL << 30, day_1989), totals, 512);
  EXPECT_EQ(totals.total_bytes, 1234u + (5ULL << 30));
  EXPECT_EQ(totals.total_clusters, 3u + (5ULL << 30) / 512);
  // An empty file occupies no cluster.
  format_entry(make_entry("EMPTY", 0, 0, day_1989), totals, 512);
  EXPECT_EQ(totals.total_clusters, 3u + (5ULL << 30) / 512);
}

TEST(size_to_clusters, rounds_up_to_whole_clusters) {
  struct cluster_case {
    std::uint64_t size, cluster_bytes, clusters;
  };
  // UINT64_MAX in clusters of 1ULL << 20 works because the remainder is tested apart from the
  // quotient; adding the divisor less one beforehand would wrap round.
  const cluster_case cases[] = {
      {0, 512, 0},
      {1, 512, 1},
      {512, 512, 1},
      {513, 512, 2},
      {1024, 512, 2},
      {5ULL << 30, 4096, 1'310'720},  // past 16 bits
      {(5ULL << 30) + 1, 4096, 1'310'721},
      {UINT64_MAX, 1, UINT64_MAX},
      {UINT64_MAX, 1ULL << 20, (UINT64_MAX >> 20) + 1},
      {1234, 0, 0},  // no cluster size: the free-space query failed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(size_to_clusters(c.size, c.cluster_bytes), c.clusters)
        << c.size << " bytes in clusters of " << c.cluster_bytes;
  }
}

TEST(format_kb, whole_kilobytes_and_tenths_cut_off) {
  struct kb_case {
    std::uint64_t clusters, cluster_bytes;
    const char* text;
  };
  // 3 clusters of 1000 bytes are 3000: 2 whole kilobytes and 952 over, and 952 * 10 / 1024 is 9,
  // so 2.9.
  const kb_case cases[] = {
      {3, 512, "1.5"},
      {3, 2048, "6.0"},
      {1, 512, "0.5"},
      {0, 512, "0.0"},
      {3, 1000, "2.9"},  // 2.93: cut, not rounded
      {1, 1023, "0.9"},
      {70'000, 512, "35000.0"},        // past a signed 16-bit field
      {1'310'720, 4096, "5242880.0"},  // 5 GB
      {12, 0, "0.0"},
  };
  for (const auto& c : cases) {
    // `format_kb` reads only the clusters, so the byte total can stay 0.
    const listing_totals totals{0, c.clusters};
    EXPECT_EQ(format_kb(totals, c.cluster_bytes), c.text)
        << c.clusters << " clusters of " << c.cluster_bytes;
  }
}

TEST(free_bytes, is_free_clusters_times_cluster_size) {
  disk_figures disk;
  disk.space.free_clusters = 20'000'000;
  disk.cluster_bytes = 4096;
  // The product is past 32 bits, so it needs 64-bit arithmetic.
  EXPECT_EQ(free_bytes(disk), 81'920'000'000u);
  // All-zero figures, as after a failed query, give 0.
  EXPECT_EQ(free_bytes(disk_figures{}), 0u);
}

}  // namespace
}  // namespace vux
