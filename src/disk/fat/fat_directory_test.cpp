/*
 * Checks the decoding of single slots, without an image or a cursor. Each test describes a slot by
 * its fields, has make_slot lay them out as the 32 bytes found on disk, and compares what
 * decode_fat_slot makes of them. The FAT kind is passed in directly, so the same bytes can be
 * decoded as FAT16 and as FAT32.
 */
#include "disk/fat/fat_directory.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vux {
namespace {

// The tests fill this by position, so the order of the fields matters; those left out keep the
// defaults, which make an ordinary file with no data.
struct slot_fields {
  std::string stored_name;  // 11 bytes
  std::uint8_t attribute = attr_archive;
  std::uint16_t high_cluster = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint16_t low_cluster = 0;
  std::uint32_t size = 0;
};

std::array<std::uint8_t, 32> make_slot(const slot_fields& f) {
  std::array<std::uint8_t, 32> slot{};
  // A name shorter than 11 bytes leaves zeros behind it, not spaces, so names are written with
  // their padding.
  for (std::size_t i = 0; i < 11 && i < f.stored_name.size(); ++i) {
    slot[i] = static_cast<std::uint8_t>(f.stored_name[i]);
  }
  slot[11] = f.attribute;
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    slot[at] = static_cast<std::uint8_t>(v);
    slot[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put16(20, f.high_cluster);
  put16(22, f.time);
  put16(24, f.date);
  put16(26, f.low_cluster);
  // The 32-bit size is stored as two 16-bit halves, the low one first.
  put16(28, static_cast<std::uint16_t>(f.size));
  put16(30, static_cast<std::uint16_t>(f.size >> 16));
  return slot;
}

TEST(fat_slot, decodes_names_and_passes_over_what_dos_does_not_report) {
  struct slot_case {
    const char* name;
    slot_fields fields;
    fat_slot kind;
    std::string entry_name;
  };
  // Names are split after the eighth byte even for a label, hence "HELLO WO.RLD". The last case
  // gives its length explicitly, because a plain literal would stop at the zero byte and lose the
  // name after it.
  const slot_case cases[] = {
      {"name and extension", {"README  TXT"}, fat_slot::entry, "README.TXT"},
      {"no extension, no dot", {"MAKEFILE   "}, fat_slot::entry, "MAKEFILE"},
      {"short parts", {"A       B  "}, fat_slot::entry, "A.B"},
      {"inner spaces stay", {"A B     C D"}, fat_slot::entry, "A B.C D"},
      {"dot", {".          ", attr_directory}, fat_slot::entry, "."},
      {"dot dot", {"..         ", attr_directory}, fat_slot::entry, ".."},
      {"0x05 stands for 0xE5", {"\x05XYZ    TXT"}, fat_slot::entry, "\xe5XYZ.TXT"},
      {"0x05 later stays", {"A\x05      TXT"}, fat_slot::entry, "A\x05.TXT"},
      {"bytes above 127 as stored", {"\x80\x9a      \xe1  "}, fat_slot::entry, "\x80\x9a.\xe1"},
      {"control bytes as stored",
       {"\x01\x1b\x7f     \x07\x08\x09"},
       fat_slot::entry,
       "\x01\x1b\x7f.\x07\x08\x09"},
      {"what would split a path or a row", {"A\\B\nC\r  \\\n\r"}, fat_slot::entry, "A_B_C_.___"},
      {"label of eight", {"MYDISK     ", attr_volume_label}, fat_slot::entry, "MYDISK"},
      {"label of eleven", {"HELLO WORLD", attr_volume_label}, fat_slot::entry, "HELLO WO.RLD"},
      {"deleted", {"\xe5OLD    TXT"}, fat_slot::passed_over, ""},
      {"long name part", {"Ab\0c\0d\0e\0f\0", 0x0F}, fat_slot::passed_over, ""},
      {"long name part, reserved bits set", {"Ab\0c\0d\0e\0f\0", 0xCF}, fat_slot::passed_over, ""},
      {"the long name bits with archive are no long name",
       {"ODD     X  ", 0x2F},
       fat_slot::entry,
       "ODD.X"},
      {"label with directory bit is no long name", {"ODD     X  ", 0x18}, fat_slot::entry, "ODD.X"},
      {"end of directory", {std::string(11, '\0')}, fat_slot::end, ""},
      {"end even with a name after it", {std::string("\0BC     TXT", 11)}, fat_slot::end, ""},
  };
  for (const auto& c : cases) {
    fat_entry out;
    EXPECT_EQ(decode_fat_slot(make_slot(c.fields), fat_kind::fat16, out), c.kind) << c.name;
    // The name and attribute are compared only for real entries, since the decoder doesn't fill
    // `out` for the others.
    if (c.kind == fat_slot::entry) {
      EXPECT_EQ(out.entry.name_view(), c.entry_name) << c.name;
      EXPECT_EQ(out.entry.attribute, c.fields.attribute) << c.name;
    }
  }
}

TEST(fat_slot, copies_times_dates_and_sizes_as_stored) {
  struct stamp_case {
    const char* name;
    std::uint16_t time, date;
  };
  const stamp_case cases[] = {
      {"ordinary", pack_dos_time(13, 45, 58), pack_dos_date(2024, 2, 29)},
      {"month 0", 0, pack_dos_date(1990, 0, 10)},
      {"month 13", 0, pack_dos_date(1990, 13, 10)},
      {"day 0", 0, pack_dos_date(1990, 5, 0)},
      {"hour 31, minute 63, 62 seconds", 0xFFFF, 0xFFFF},
  };
  for (const auto& c : cases) {
    fat_entry out;
    const auto slot = make_slot({"F       TXT", attr_archive, 0, c.time, c.date, 7, 0xFFFFFFFF});
    ASSERT_EQ(decode_fat_slot(slot, fat_kind::fat12, out), fat_slot::entry) << c.name;
    EXPECT_EQ(out.entry.time, c.time) << c.name;
    EXPECT_EQ(out.entry.date, c.date) << c.name;
    // The expected value is wider than 32 bits, so a size that had turned into -1 on the way would
    // not match.
    EXPECT_EQ(out.entry.size, 0xFFFFFFFFll) << c.name << ": unsigned, never negative";
  }
}

TEST(fat_slot, only_fat32_has_a_high_cluster_half) {
  // The halves join as 0x0001 << 16 | 0x0203 = 0x00010203; FAT16 must ignore the 0x0001.
  const auto slot = make_slot({"DIR        ", attr_directory, 0x0001, 0, 0, 0x0203});
  fat_entry out;
  decode_fat_slot(slot, fat_kind::fat16, out);
  EXPECT_EQ(out.first_cluster, 0x0203u);
  decode_fat_slot(slot, fat_kind::fat32, out);
  EXPECT_EQ(out.first_cluster, 0x00010203u);
}

}  // namespace
}  // namespace vux
