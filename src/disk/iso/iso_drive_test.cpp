// The ISO 9660 reader over images put together record by record, so that each field and
// each kind of damage can be set exactly.
#include "disk/iso/iso_drive.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "disk/source/byte_source.h"
#include "platform/folder_path.h"
#include "platform/local_clock.h"

namespace vux {
namespace {

using bytes = std::vector<std::uint8_t>;

// The parts of a record's seven-byte date. `quarters` is the zone's distance from UTC in steps of
// 15 minutes, negative to the west: 8 is UTC+2.
struct date7 {
  int year = 2021, month = 3, day = 4, hour = 5, minute = 6, second = 7, quarters = 0;
};

// Writes the value twice, little-endian and then big-endian, as ISO 9660 stores its numbers.
// 0x01020304 becomes 04 03 02 01 01 02 03 04. Eight bytes must be there from `at` on.
void put_both32(bytes& out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    out[at + 7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// One directory record: 33 fixed bytes, the name, a padding byte where needed, then the system use
// area. The fields not set here stay zero.
bytes record(std::uint32_t extent, std::uint32_t size, std::uint8_t flags, const std::string& name,
             const date7& when = {}, const bytes& system_use = {}) {
  // A name of even length is padded, so that what follows starts at an even offset: "README.;1"
  // has nine characters and gives 42, "A_LONGER_NAME.TEXT;1" has twenty and gives 54.
  const std::size_t name_part = 33 + name.size() + (name.size() % 2 == 0 ? 1 : 0);
  bytes out(name_part + system_use.size(), 0);
  // The length has one byte to go in, so name and system use together must keep the record within
  // 255 bytes.
  out[0] = static_cast<std::uint8_t>(out.size());
  put_both32(out, 2, extent);
  put_both32(out, 10, size);
  // Years are counted from 1900: 2021 is stored as 121.
  out[18] = static_cast<std::uint8_t>(when.year - 1900);
  out[19] = static_cast<std::uint8_t>(when.month);
  out[20] = static_cast<std::uint8_t>(when.day);
  out[21] = static_cast<std::uint8_t>(when.hour);
  out[22] = static_cast<std::uint8_t>(when.minute);
  out[23] = static_cast<std::uint8_t>(when.second);
  // A signed byte: -20 is stored as 236.
  out[24] = static_cast<std::uint8_t>(static_cast<std::int8_t>(when.quarters));
  out[25] = flags;
  out[32] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), out.begin() + 33);
  std::copy(system_use.begin(), system_use.end(), out.begin() + static_cast<long>(name_part));
  return out;
}

// A Rock Ridge NM entry: signature, length, version and flags, then the name. Flag 1 says that the
// name goes on in the next NM entry.
bytes nm_entry(const std::string& name, std::uint8_t flags = 0) {
  bytes out(5 + name.size());
  out[0] = 'N';
  out[1] = 'M';
  out[2] = static_cast<std::uint8_t>(out.size());
  out[3] = 1;
  out[4] = flags;
  std::copy(name.begin(), name.end(), out.begin() + 5);
  return out;
}

bytes joined(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ISO 9660 names a directory's own record with a single zero byte and its parent's with a single
// 1. The count is given because a literal "\0" would make an empty string.
const std::string dot(1, '\0'), dot_dot(1, '\1');

// An image of `sectors` sectors: a primary volume descriptor at 16 whose root is at sector
// 20 (one sector), a terminator at 17 (or a Joliet descriptor at 17 and the terminator at
// 18), and records put in where a test wants them.
class image {
 public:
  // The data is made first, since descriptor() takes the number of sectors from it. Sectors start
  // out zeroed, so a directory ends at the zero length byte after its last record.
  explicit image(std::uint32_t sectors = 40) : data_(sectors * iso_sector_bytes, 0) {
    descriptor(16, 1, 20, iso_sector_bytes);
    terminator(17);
  }

  // Writes a whole sector, so a second call replaces the first along with changes made to it
  // since. A test that alters single bytes has to do so after this call.
  void descriptor(std::uint32_t sector, std::uint8_t type, std::uint32_t root,
                  std::uint32_t root_size) {
    bytes d(iso_sector_bytes, 0);
    d[0] = type;
    std::copy_n("CD001", 5, d.begin() + 1);
    d[6] = 1;
    // The identifier is padded with spaces; the padding does not show in the label the tests
    // expect, TEST DIS.C.
    const std::string label = "TEST DISC                       ";
    std::copy(label.begin(), label.end(), d.begin() + 40);
    // The size at the time of the call: an image resized later still claims its old number of
    // sectors.
    put_both32(d, 80, static_cast<std::uint32_t>(data_.size() / iso_sector_bytes));
    // The block size, 0x0800 or 2,048, in little-endian order; its big-endian copy stays zero.
    d[128] = 0x00;
    d[129] = 0x08;
    // The root's record has a name of one byte and is 34 bytes long, which fills its field in the
    // descriptor.
    const bytes root_record = record(root, root_size, iso_flag_directory, dot);
    std::copy(root_record.begin(), root_record.end(), d.begin() + 156);
    if (type == 2) {
      // The escape sequence "%/E", by which a supplementary descriptor says that its names are
      // Joliet ones.
      d[88] = 0x25, d[89] = 0x2F, d[90] = 0x45;
    }
    put(sector, 0, d);
  }
  // Type 255 ends the run of descriptors. Only seven bytes are written; the rest of the sector
  // keeps what it held.
  void terminator(std::uint32_t sector) {
    bytes t(7, 0);
    t[0] = 255;
    std::copy_n("CD001", 5, t.begin() + 1);
    put(sector, 0, t);
  }
  // Records one after the other from `sector` on, each kept in its sector as a writer does.
  void directory(std::uint32_t sector, std::initializer_list<bytes> records) {
    std::size_t at = 0;
    for (const bytes& r : records) {
      // A record may end on the sector's last byte; one that would pass it opens the next sector,
      // and the gap stays zero.
      if (at + r.size() > iso_sector_bytes) {
        ++sector;
        at = 0;
      }
      put(sector, at, r);
      at += r.size();
    }
  }
  // Overwrites in place and does not grow the image, so the bytes must fit between this position
  // and the end.
  void put(std::uint32_t sector, std::size_t offset, const bytes& b) {
    std::copy(b.begin(), b.end(),
              data_.begin() + static_cast<long>(sector * iso_sector_bytes + offset));
  }
  bytes& data() { return data_; }

 private:
  bytes data_;
};

// One entry as a search delivers it. The comparison takes in all the fields, so an expected
// listing also pins down the long names.
struct shown {
  std::string name;
  std::uint8_t attribute;
  std::int64_t size;
  std::string long_name;
  bool operator==(const shown&) const = default;
};
// Used when an expectation fails. The attribute goes through int, since a std::uint8_t would be
// printed as a character.
std::ostream& operator<<(std::ostream& out, const shown& s) {
  return out << s.name << " " << int{s.attribute} << " " << s.size << " [" << s.long_name << "]";
}

// Gives nothing when the folder cannot be opened, which differs from an empty listing. The drive
// is the caller's, so where its walk stands carries over from one call to the next.
std::optional<std::vector<shown>> listing(iso_drive& drive, std::vector<std::string> folders) {
  auto search = drive.open_search(join_folder_path(folders), find_detail::full);
  if (!search) return std::nullopt;
  std::vector<shown> out;
  file_entry entry;
  while (search->next(entry)) {
    // long_name speaks of the entry just delivered, so it is read before the search moves on.
    out.push_back({std::string(entry.name_view()), entry.attribute, entry.size,
                   std::string(search->long_name())});
  }
  return out;
}

// Opens the volume anew on each call, so no earlier walk has a part in the result. An image that
// is refused as a volume gives nothing, just as a folder that is not found does.
std::optional<std::vector<shown>> listing(image& iso, std::vector<std::string> folders = {}) {
  auto volume = iso_volume::open(memory_source(iso.data()));
  if (!volume) return std::nullopt;
  iso_drive drive(std::move(volume));
  return listing(drive, std::move(folders));
}

constexpr std::uint8_t dir = attr_directory, ro = attr_read_only, label = attr_volume_label;

TEST(iso_drive, names_attributes_and_sizes_as_dos_sees_a_cd_rom) {
  image iso;
  // The second A.TXT is flagged as an associated file. It must neither be listed nor take the name
  // from the plain one, which would then need an alias.
  iso.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 5, 0, "README.;1"), record(30, 6, 0, "a.txt;1"),
           record(30, 7, iso_flag_hidden, "SECRET.DAT;1"),
           record(30, 8, iso_flag_associated, "A.TXT;1"), record(30, 9, 0, "A_LONGER_NAME.TEXT;1"),
           record(21, 2048, iso_flag_directory, "SUB")});
  iso.directory(
      21, {record(21, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 10, 0, "INNER.C;1")});
  // The label stands where the root's dot records would be. Versions and the trailing dot of
  // "README." are gone, and "a.txt" shows in capitals without a long name. The name that is no 8.3
  // name keeps six characters, ~1 and three letters of its extension. SUB shows size 0, though its
  // record says 2,048.
  EXPECT_EQ(listing(iso), (std::vector<shown>{{"TEST DIS.C", label, 0, ""},
                                              {"README", ro, 5, ""},
                                              {"A.TXT", ro, 6, ""},
                                              {"SECRET.DAT", ro | attr_hidden, 7, ""},
                                              {"A_LONG~1.TEX", ro, 9, "A_LONGER_NAME.TEXT"},
                                              {"SUB", dir, 0, ""}}));
  // The folder is asked for in lower case and still found. Below the root the dot entries are
  // listed and the label is not.
  EXPECT_EQ(listing(iso, {"sub"}),
            (std::vector<shown>{{".", dir, 0, ""}, {"..", dir, 0, ""}, {"INNER.C", ro, 10, ""}}));
  EXPECT_EQ(listing(iso, {"README"}), std::nullopt) << "a file is no folder";
}

TEST(iso_drive, recording_dates_are_shown_in_local_time_from_their_own_zone) {
  image iso;
  // 23:30 at UTC+2 is 21:30 UTC; a month of 13 is no date.
  iso.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 1, 0, "EAST.TXT;1", {2020, 2, 29, 23, 30, 10, 8}),
           record(30, 1, 0, "WEST.TXT;1", {1999, 12, 31, 20, 0, 0, -20}),
           record(30, 1, 0, "BAD.TXT;1", {2020, 13, 1, 0, 0, 0, 0}),
           // The extremes that time zones use, and one step past each.
           record(30, 1, 0, "CHATHAM.TXT;1", {2020, 1, 2, 13, 45, 0, 55}),
           record(30, 1, 0, "LINE.TXT;1", {2020, 1, 2, 14, 0, 0, 56}),
           record(30, 1, 0, "BAKER.TXT;1", {2020, 1, 1, 12, 0, 0, -48}),
           record(30, 1, 0, "EAST57.TXT;1", {2020, 1, 2, 0, 0, 0, 57}),
           record(30, 1, 0, "WEST49.TXT;1", {2020, 1, 2, 0, 0, 0, -49})});
  auto volume = iso_volume::open(memory_source(iso.data()));
  ASSERT_TRUE(volume);
  iso_drive drive(std::move(volume));
  auto search = drive.open_search("", find_detail::full);
  // Keyed by 8.3 name, so the order of the entries plays no part here.
  std::map<std::string, dos_stamp> stamps;
  file_entry entry;
  while (search->next(entry)) stamps[std::string(entry.name_view())] = {entry.date, entry.time};
  // The expected stamps go through the same change to local time, so the test does not depend on
  // the zone of the machine it runs on.
  EXPECT_EQ(stamps["EAST.TXT"], dos_stamp_of(1583011810));  // 2020-02-29 21:30:10 UTC
  // -20 quarters are UTC-5: 20:00 on the last day of 1999 is five hours later in UTC, and so in
  // the next year.
  EXPECT_EQ(stamps["WEST.TXT"], dos_stamp_of(946688400));   // 2000-01-01 01:00:00 UTC
  // A date that cannot be read becomes the first day DOS can hold, at midnight, in place of a
  // shifted or made-up one.
  EXPECT_EQ(stamps["BAD.TXT"], (dos_stamp{pack_dos_date(1980, 1, 1), 0}));
  // 55 quarters are 13:45 and 56 are 14:00, so those two clocks come back to midnight; -48
  // quarters add twelve hours to noon of the day before. 57 and -49 lie out of range and count as
  // UTC, which leaves their 00:00 as it is.
  const std::time_t midnight = 1577923200;  // 2020-01-02 00:00:00 UTC
  for (const char* name : {"CHATHAM.TXT", "LINE.TXT", "BAKER.TXT", "EAST57.TXT", "WEST49.TXT"}) {
    EXPECT_EQ(stamps[name], dos_stamp_of(midnight)) << name;
  }
}

TEST(iso_drive, names_of_an_iso_9660_1999_tree_are_kept_as_stored) {
  image iso;
  // An enhanced volume descriptor over the primary tree.
  iso.descriptor(17, 2, 20, iso_sector_bytes);
  // Version 2 here and in byte 881 makes the supplementary descriptor an enhanced one. Its root is
  // sector 20, the same as the primary descriptor's, so both name one tree.
  iso.data()[17 * iso_sector_bytes + 6] = 2;
  iso.data()[17 * iso_sector_bytes + 881] = 2;
  // descriptor() wrote the Joliet escape sequence for type 2; left in place, it would announce a
  // Joliet tree.
  std::fill_n(iso.data().begin() + 17 * iso_sector_bytes + 88, 3, 0);
  // The new descriptor took the sector of the first terminator, so the run needs another one
  // behind it.
  iso.terminator(18);
  iso.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 1, 0, "MixedCase.txt"), record(30, 2, 0, "semi;colon.txt"),
           record(30, 3, 0, "plain.txt"), record(30, 4, 0, "TOP.TXT")});
  // No version is cut off in such a tree: the semicolon belongs to the name and turns into an
  // underscore only in the alias. PLAIN.TXT is no alias with a number, yet its stored form differs
  // in case and is kept as the long name.
  EXPECT_EQ(listing(iso), (std::vector<shown>{{"TEST DIS.C", label, 0, ""},
                                              {"MIXEDC~1.TXT", ro, 1, "MixedCase.txt"},
                                              {"SEMI_C~1.TXT", ro, 2, "semi;colon.txt"},
                                              {"PLAIN.TXT", ro, 3, "plain.txt"},
                                              {"TOP.TXT", ro, 4, ""}}));
}

TEST(iso_drive, a_multi_extent_file_is_one_entry_of_its_whole_size) {
  image iso;
  // A record with the multi-extent flag goes on in the next one of the same name, and the record
  // without the flag closes the file. 0xFFFFF800 is the largest multiple of 2,048 that fits 32
  // bits. The extents reach far past this small image, which does not matter for a listing.
  iso.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 0xFFFFF800, iso_flag_multi_extent, "BIG.BIN;1"),
           record(31, 0xFFFFF800, iso_flag_multi_extent, "BIG.BIN;1"),
           record(32, 1000, 0, "BIG.BIN;1"), record(33, 1, 0, "NEXT.TXT;1")});
  // The sum is 8,589,931,496, more than 32 bits hold. The ll suffix keeps the product from
  // wrapping as an unsigned int. NEXT.TXT shows that the file after the run is not drawn into it.
  EXPECT_EQ(listing(iso), (std::vector<shown>{{"TEST DIS.C", label, 0, ""},
                                              {"BIG.BIN", ro, 2 * 0xFFFFF800ll + 1000, ""},
                                              {"NEXT.TXT", ro, 1, ""}}));
}

TEST(iso_drive, damage_ends_a_directory_where_it_begins) {
  // An image whose root holds FIRST.TXT and then the given records. The root's size goes into the
  // descriptor and into the root's own records alike.
  const auto root_with = [](std::initializer_list<bytes> more, std::uint32_t root_size = 2048) {
    image iso;
    iso.descriptor(16, 1, 20, root_size);
    // The records are joined and put in as one block, so that damaged ones follow directly on
    // FIRST.TXT, whatever their length byte says.
    bytes all = joined({record(20, root_size, iso_flag_directory, dot),
                        record(20, root_size, iso_flag_directory, dot_dot),
                        record(30, 1, 0, "FIRST.TXT;1")});
    for (const bytes& b : more) all.insert(all.end(), b.begin(), b.end());
    iso.put(20, 0, all);
    return iso;
  };
  bytes too_short = record(30, 1, 0, "X.TXT;1");
  // The record really has 40 bytes; 20 is less than the 33 of the fixed part.
  too_short[0] = 20;
  bytes name_past_the_record = record(30, 1, 0, "X.TXT;1");
  // A name of 200 bytes cannot lie in a record of 40.
  name_past_the_record[32] = 200;
  // What is expected when the damage follows FIRST.TXT: the entries before it stay, and the
  // directory ends there without an error.
  const std::vector<shown> first{{"TEST DIS.C", label, 0, ""}, {"FIRST.TXT", ro, 1, ""}};
  struct damage_case {
    const char* name;
    image iso;
    std::optional<std::vector<shown>> expected;
  };
  image runs_past = root_with({});
  runs_past.put(20, 2048 - 10, bytes{60});  // a record of 60 bytes 10 bytes before the end
  // SECOND.TXT lies in the root's first sector, which is still there, so it has to be listed
  // although the root claims three.
  image cut_short = root_with({record(30, 1, 0, "SECOND.TXT;1")}, 3 * 2048);
  cut_short.data().resize(21 * 2048);  // the root's second and third sectors are gone
  image no_descriptor = root_with({});
  // The signature no longer reads CD001, so the volume is not opened at all and there is no
  // listing, not even an empty one.
  no_descriptor.data()[16 * 2048 + 1] = 'X';
  image wrong_block = root_with({});
  wrong_block.data()[16 * 2048 + 129] = 0x02;  // 512-byte blocks
  damage_case cases[] = {
      {"a record shorter than its fixed part", root_with({too_short}), first},
      {"a record that runs past its sector", std::move(runs_past), first},
      {"a name that runs past its record", root_with({name_past_the_record}), first},
      {"a directory cut short", std::move(cut_short),
       std::vector<shown>{
           {"TEST DIS.C", label, 0, ""}, {"FIRST.TXT", ro, 1, ""}, {"SECOND.TXT", ro, 1, ""}}},
      {"no volume descriptor", std::move(no_descriptor), std::nullopt},
      {"a block size other than 2048", std::move(wrong_block), std::nullopt},
  };
  // The cases share this line, so the name tells which one failed.
  for (damage_case& c : cases) EXPECT_EQ(listing(c.iso), c.expected) << c.name;
}

TEST(iso_drive, directories_that_lead_back_up_or_out_of_the_image_are_not_entered) {
  image iso;
  // ROOT names the root's own sector, SUB and TWIN both name sector 21, and AWAY lies at sector
  // 5000 of an image of 40.
  iso.directory(
      20,
      {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
       record(20, 2048, iso_flag_directory, "ROOT"), record(21, 2048, iso_flag_directory, "SUB"),
       record(21, 2048, iso_flag_directory, "TWIN"),
       record(5000, 2048, iso_flag_directory, "AWAY")});
  // From within SUB, SELF is the sector the walk stands in and UP the one it came from.
  iso.directory(
      21,
      {record(21, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
       record(21, 2048, iso_flag_directory, "SELF"), record(20, 2048, iso_flag_directory, "UP")});
  // One drive answers all the questions, in this order: SUB is entered first, and TWIN, which
  // names the same sector, must be refused after it.
  iso_drive drive(iso_volume::open(memory_source(iso.data())));
  EXPECT_EQ(listing(drive, {"ROOT"}), std::nullopt) << "the root again";
  EXPECT_TRUE(listing(drive, {"SUB"})) << "the first way in";
  EXPECT_EQ(listing(drive, {"TWIN"}), std::nullopt) << "the same folder by a second way";
  // Sector 21 is already among the extents that lead here. Entering it again would let a path go
  // down without end.
  EXPECT_EQ(listing(drive, {"SUB", "SELF"}), std::nullopt) << "itself";
  EXPECT_EQ(listing(drive, {"SUB", "UP"}), std::nullopt) << "its parent";
  EXPECT_EQ(listing(drive, {"AWAY"}), std::nullopt) << "outside the image";
}

TEST(iso_drive, rock_ridge_names_are_long_names_across_entries_and_continuation_areas) {
  image iso;
  // The SP entry, which announces the system use entries. It belongs in the root's own dot record,
  // with the check bytes BE EF; its last byte says how many bytes to skip in other records.
  const bytes sharing{'S', 'P', 7, 1, 0xBE, 0xEF, 0};
  // A CE entry: the system use area goes on in sector 25, at offset 100, for 9 bytes, each number
  // in both byte orders. Nine is the length of the NM entry for "away" put there below: five bytes
  // and four letters.
  const bytes continued{'C', 'E', 28, 1, 25, 0,   0, 0, 0, 0, 0, 25, 100, 0,
                        0,   0,   0,  0, 0,  100, 9, 0, 0, 0, 0, 0,  0,   9};
  // "Split " and "Far " carry the flag for a name that goes on: the first within the same record,
  // the second in the continuation area.
  iso.directory(
      20,
      {record(20, 2048, iso_flag_directory, dot, {}, sharing),
       record(20, 2048, iso_flag_directory, dot_dot),
       record(30, 1, 0, "LONG_NAM.TXT;1", {}, nm_entry("Long name.txt")),
       record(30, 2, 0, "SPLIT.TXT;1", {}, joined({nm_entry("Split ", 1), nm_entry("name.txt")})),
       record(30, 3, 0, "FAR.TXT;1", {}, joined({nm_entry("Far ", 1), continued})),
       record(30, 4, 0, "SLASH.TXT;1", {}, nm_entry("a/b")), record(30, 5, 0, "PLAIN.TXT;1")});
  iso.put(25, 100, nm_entry("away"));
  // The parts of a name are joined with nothing between them, so the space in "Far away" comes
  // from the first part. A name with a slash is dropped, not mended, and the entry is left with
  // its 8.3 name alone.
  EXPECT_EQ(listing(iso), (std::vector<shown>{{"TEST DIS.C", label, 0, ""},
                                              {"LONG_NAM.TXT", ro, 1, "Long name.txt"},
                                              {"SPLIT.TXT", ro, 2, "Split name.txt"},
                                              {"FAR.TXT", ro, 3, "Far away"},
                                              {"SLASH.TXT", ro, 4, ""},
                                              {"PLAIN.TXT", ro, 5, ""}}));
  // The record of LONG_NAM.TXT is the same as before; only the SP entry in the root is gone.
  image without_sharing;
  without_sharing.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 1, 0, "LONG_NAM.TXT;1", {}, nm_entry("Long name.txt"))});
  EXPECT_EQ(listing(without_sharing)->back().long_name, "") << "no SP entry, no Rock Ridge";
}

// Joliet stores names as two bytes a character, the high byte first: U+00E9 becomes 00 E9. The
// zero bytes belong to the name, so the result is a string with a length of its own.
std::string ucs2(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

TEST(iso_drive, joliet_names_are_paired_with_files_by_extent_and_folders_by_name) {
  image iso;
  // Two trees over the same files: the primary one in sectors 20 and 21, the Joliet one in 22 and
  // 23. The Joliet descriptor takes the terminator's sector, so that moves to 18.
  iso.descriptor(17, 2, 22, 2048);
  iso.terminator(18);
  // The two empty files share extent 31 and size 0, so neither number can tell them apart.
  iso.directory(
      20, {record(20, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(30, 1, 0, "LONG_FIL.TXT;1"), record(31, 0, 0, "EMPTY1.;1"),
           record(31, 0, 0, "EMPTY2.;1"), record(21, 2048, iso_flag_directory, "MY_FOLDE")});
  iso.directory(
      21, {record(21, 2048, iso_flag_directory, dot), record(20, 2048, iso_flag_directory, dot_dot),
           record(32, 1, 0, "INNER.TXT;1")});
  // Files have the same extents as in the primary tree, but the folder has one of its own, 23
  // against 21. It has to be found by name: MY_FOLDE is "My folder" cut to eight characters, with
  // the space as an underscore.
  iso.directory(
      22, {record(22, 2048, iso_flag_directory, dot), record(22, 2048, iso_flag_directory, dot_dot),
           record(30, 1, 0, ucs2(u"Long file name.txt;1")), record(31, 0, 0, ucs2(u"empty one;1")),
           record(31, 0, 0, ucs2(u"empty two;1")),
           record(23, 2048, iso_flag_directory, ucs2(u"My folder \u00e9t\u00e9"))});
  iso.directory(
      23, {record(23, 2048, iso_flag_directory, dot), record(22, 2048, iso_flag_directory, dot_dot),
           record(32, 1, 0, ucs2(u"Inner file.txt;1"))});
  // Long names come out as UTF-8, where U+00E9 takes the two bytes C3 A9.
  EXPECT_EQ(listing(iso),
            (std::vector<shown>{{"TEST DIS.C", label, 0, ""},
                                {"LONG_FIL.TXT", ro, 1, "Long file name.txt"},
                                // one extent and size: paired in record order
                                {"EMPTY1", ro, 0, "empty one"},
                                {"EMPTY2", ro, 0, "empty two"},
                                {"MY_FOLDE", dir, 0, "My folder \xc3\xa9t\xc3\xa9"}}));
  // The pairing has to go on below the root: sector 21 is listed with the names of sector 23.
  EXPECT_EQ(listing(iso, {"MY_FOLDE"})->back(), (shown{"INNER.TXT", ro, 1, "Inner file.txt"}));
}

TEST(iso_drive, free_space_is_none_in_clusters_of_2048_bytes) {
  image iso;
  iso.directory(20, {record(20, 2048, iso_flag_directory, dot),
                     record(20, 2048, iso_flag_directory, dot_dot)});
  iso_drive drive(iso_volume::open(memory_source(iso.data())));
  const std::optional<disk_space> space = drive.free_space({});
  ASSERT_TRUE(space);
  // An image has 40 sectors unless a test asks for another number, and the descriptor carries that
  // size.
  EXPECT_EQ(space->total_clusters, 40u);
  EXPECT_EQ(space->free_clusters, 0u);
  // Only the product is checked, so the test does not fix how a cluster is split into sectors.
  EXPECT_EQ(space->sectors_per_cluster * space->bytes_per_sector, 2048u);
}

}  // namespace
}  // namespace vux
