// The reader against real images made by mkfs.fat and filled by mtools, whose own listing
// is the reference.
#include "platform/fat_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::make_fat_image;
using testing::make_host_file;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// Copies every entry in the order the cursor gives them, so the result can be kept after the
// cursor is gone.
std::vector<fat_entry> list_all(fat_volume& volume, const fat_directory& directory) {
  std::vector<fat_entry> entries;
  auto cursor = volume.list(directory);
  while (auto entry = cursor.next()) entries.push_back(*entry);
  return entries;
}

std::vector<std::string> names_of(const std::vector<fat_entry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.emplace_back(e.entry.name_view());
  return names;
}

// The pointer leads into `entries`, so that vector has to outlive it and stay unchanged. Null when
// no name is equal, case included.
const fat_entry* find_named(const std::vector<fat_entry>& entries, std::string_view name) {
  for (const auto& e : entries) {
    if (e.entry.name_view() == name) return &e;
  }
  return nullptr;
}

// One line of mdir's listing, in the figures that both sides show.
struct listed {
  std::string name;
  long long size = 0;  // -1 for a directory
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;

  // Compares every field, so one differing minute is enough to make two listings unequal.
  bool operator==(const listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const listed& l) {
  return out << l.name << " " << l.size << " " << l.year << "-" << l.month << "-" << l.day << " "
             << l.hour << ":" << l.minute;
}

// Unpacks the DOS bit fields. For 2021-03-04 the date is 21092: shifted right by 9 it gives 41,
// hence 2021; shifted by 5 and masked with 15 it gives 3; masked with 31 it gives 4. The seconds
// in the low five bits of the time are left out, as mdir does not show them.
listed as_listed(const file_entry& e) {
  return {std::string(e.name_view()),
          (e.attribute & attr_directory) != 0 ? -1 : e.size,
          1980 + (e.date >> 9),
          (e.date >> 5) & 15,
          e.date & 31,
          e.time >> 11,
          (e.time >> 5) & 63};
}

// Columns are padded with spaces, so a file without an extension yields an empty string here and
// its name gets no dot.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<listed> mdir_listing(const std::string& image, const std::string& directory) {
  std::istringstream lines(
      run_tool("mdir -a -i " + shell_quote(image) + " " + shell_quote("::" + directory)));
  std::vector<listed> result;
  std::string line;
  bool in_listing = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("Directory for")) {
      in_listing = true;
      std::getline(lines, line);  // the blank line below it
      continue;
    }
    // Skips blank and summary lines. The length test also protects the substr calls below, which
    // throw when they start past the end of the line.
    if (!in_listing || line.size() < 13 || line.starts_with("   ")) continue;
    const std::string base = trimmed(line.substr(0, 8));
    const std::string extension = trimmed(line.substr(9, 3));
    // The base name fills columns 0 to 7 and the extension 9 to 11. Size, date and time are read
    // as words after that, and a long name further along the line is ignored.
    std::istringstream rest(line.substr(12));
    std::string size, date, time;
    rest >> size >> date >> time;
    listed l{extension.empty() ? base : base + "." + extension,
             size == "<DIR>" ? -1 : std::stoll(size)};
    std::sscanf(date.c_str(), "%d-%d-%d", &l.year, &l.month, &l.day);
    std::sscanf(time.c_str(), "%d:%d", &l.hour, &l.minute);
    result.push_back(l);
  }
  return result;
}

std::uint64_t mdir_free_bytes(const std::string& image) {
  std::istringstream lines(run_tool("mdir -i " + shell_quote(image) + " ::"));
  std::string line;
  while (std::getline(lines, line)) {
    const auto at = line.find(" bytes free");
    if (at == std::string::npos) continue;
    // mdir groups the figure with spaces, so digits are gathered across them: "1 457 664 bytes
    // free" becomes 1457664.
    std::string digits;
    for (char c : line.substr(0, at)) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return std::stoull(digits);
  }
  throw std::runtime_error("mdir gave no free space");
}

std::uint64_t minfo_figure(const std::string& image, const std::string& label) {
  std::istringstream lines(run_tool("minfo -i " + shell_quote(image) + " ::"));
  std::string line;
  while (std::getline(lines, line)) {
    // The label has to include its colon, as what follows is parsed as a number. stoull skips
    // leading spaces and stops at the first character that is not a digit, so "512 bytes" gives
    // 512.
    if (line.starts_with(label)) return std::stoull(line.substr(label.size()));
  }
  throw std::runtime_error("minfo gave no " + label);
}

// A volume with something of every kind that the listing must get right.
void fill_volume(const scratch_folder& folder, const std::string& image) {
  const std::string i = " -i " + shell_quote(image) + " ";
  struct host_file {
    const char* name;
    std::size_t size;
    const char* stamp;
  };
  // The stamps are fixed so that the tests can name exact dates. 513 bytes is one more than a
  // 512-byte sector holds, and the first two stamps end in seconds that need care, since DOS
  // stores only even ones.
  const host_file files[] = {
      {"HELLO.TXT", 6, "2021-03-04 05:06:07"},  {"Long file name.txt", 1000, "1999-12-31 23:59:58"},
      {"BIG.BIN", 5000, "2010-06-15 12:00:00"}, {"HIDDEN.DAT", 1, "2001-01-01 00:00:00"},
      {"SYSTEM.DAT", 2, "2002-02-02 02:02:02"}, {"READONLY.DAT", 3, "2003-03-03 03:03:03"},
      {"PLAIN.DAT", 4, "2004-04-04 04:04:04"},  {"NOEXT", 513, "2005-05-05 05:05:05"},
  };
  // -m makes mcopy keep the host file's time; without it the entries would carry the time of the
  // copy and the date checks would fail.
  std::string copy = "mcopy -m" + i;
  for (const auto& f : files) {
    make_host_file(folder.file(f.name), f.size, f.stamp);
    copy += shell_quote(folder.file(f.name)) + " ";
  }
  run_tool(copy + "::");
  run_tool("mmd" + i + "::SUB ::SUB/DEEP ::EMPTY");
  make_host_file(folder.file("inner.c"), 77, "2020-02-29 23:58:00");
  run_tool("mcopy -m" + i + shell_quote(folder.file("inner.c")) + " ::SUB/DEEP/INNER.C");
  // mcopy sets the archive bit, and these calls add to it, so HIDDEN.DAT ends up hidden and
  // archive. Only PLAIN.DAT has the bit taken away, which leaves it with no attribute at all.
  run_tool("mattrib" + i + "+h ::HIDDEN.DAT");
  run_tool("mattrib" + i + "+s ::SYSTEM.DAT");
  run_tool("mattrib" + i + "+r ::READONLY.DAT");
  run_tool("mattrib" + i + "-a ::PLAIN.DAT");
  run_tool("mlabel" + i + "::VUXDISK");
}

struct kind_case {
  const char* name;
  fat_kind kind;
  int kilobytes;
  const char* options;
  bool partitioned;
};

TEST(fat_volume, lists_what_mtools_lists) {
  // The cluster count decides the FAT kind, with limits at 4085 and 65525. 1440 KB is 2880 sectors
  // of 512 bytes, below the first limit. With one sector per cluster, 4200 KB gives at most 8400
  // clusters, between the two, and 34000 KB gives 68000 sectors, which stays above the second
  // after the tables are taken off.
  const kind_case cases[] = {
      {"FAT12 floppy", fat_kind::fat12, 1440, "", false},
      {"FAT12, 2048-byte sectors", fat_kind::fat12, 1440, "-S 2048 -s 2 -r 256", false},
      {"FAT16", fat_kind::fat16, 4200, "-F 16 -s 1", false},
      {"FAT32", fat_kind::fat32, 34000, "-F 32 -s 1", false},
      {"FAT16 as the second entry of an MBR", fat_kind::fat16, 4200, "-F 16 -s 1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_folder folder;
    const std::string image = folder.file("volume.img");
    make_fat_image(image, c.kilobytes, c.options);
    fill_volume(folder, image);
    // The reader opens `opened`, while the mtools calls keep using `image`. For the partitioned
    // case these are two files holding the same volume, so the listings must still agree.
    std::string opened = image;
    if (c.partitioned) {
      opened = folder.file("disk.img");
      // Two sectors of 512 bytes make a kilobyte, so 4200 becomes 8400. The first entry covers 62
      // sectors from sector 1, and the volume follows directly at 63.
      const std::uint32_t sectors = static_cast<std::uint32_t>(c.kilobytes * 2);
      testing::make_mbr_disk(opened, {{0x83, 1, 62}, {0x06, 63, sectors}}, image, 63);
    }
    auto volume = fat_volume::open_file(opened);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->geometry().kind, c.kind);

    const auto root = list_all(*volume, volume->root());
    std::vector<listed> ours;
    for (const auto& e : root) {
      if ((e.entry.attribute & attr_volume_label) == 0) ours.push_back(as_listed(e.entry));
    }
    // The vectors are compared position by position, so the order of the entries has to match as
    // well as their content.
    EXPECT_EQ(ours, mdir_listing(image, "/"));

    // What mdir does not show: the label, the seconds, the attributes.
    const fat_entry* label = find_named(root, "VUXDISK");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->entry.attribute, attr_volume_label);
    const fat_entry* hello = find_named(root, "HELLO.TXT");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->entry.date, pack_dos_date(2021, 3, 4));
    // The file was stamped 05:06:07, but DOS time counts in steps of two seconds, so 6 is
    // expected.
    EXPECT_EQ(hello->entry.time, pack_dos_time(5, 6, 6));
    const std::pair<const char*, int> attributes[] = {
        {"HIDDEN.DAT", attr_hidden | attr_archive},
        {"SYSTEM.DAT", attr_system | attr_archive},
        {"READONLY.DAT", attr_read_only | attr_archive},
        {"PLAIN.DAT", 0},
        {"LONGFI~1.TXT", attr_archive},
        {"SUB", attr_directory}};
    for (const auto& [name, attribute] : attributes) {
      const fat_entry* e = find_named(root, name);
      ASSERT_NE(e, nullptr) << name;
      EXPECT_EQ(e->entry.attribute, attribute) << name;
    }

    const auto sub = volume->lookup_directory(volume->root(), "sub");
    ASSERT_TRUE(sub);
    const auto sub_entries = list_all(*volume, *sub);
    EXPECT_EQ(names_of(sub_entries), (std::vector<std::string>{".", "..", "DEEP"}));
    // A directory's "." entry holds its own first cluster. Its ".." holds 0 because the parent is
    // the root, and that is so on FAT32 too, where the root does have a cluster number.
    EXPECT_EQ(sub_entries[0].first_cluster, sub->clusters.back());
    EXPECT_EQ(sub_entries[1].first_cluster, 0u);
    {
      std::vector<listed> sub_listed;
      for (const auto& e : sub_entries) sub_listed.push_back(as_listed(e.entry));
      EXPECT_EQ(sub_listed, mdir_listing(image, "/SUB"));
    }
    const auto deep = volume->lookup_directory(*sub, "Deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(names_of(list_all(*volume, *deep)), (std::vector<std::string>{".", "..", "INNER.C"}));
    EXPECT_EQ(names_of(list_all(*volume, *volume->lookup_directory(volume->root(), "EMPTY"))),
              (std::vector<std::string>{".", ".."}));

    const disk_space space = volume->free_space();
    // Clusters times sectors times bytes turns the free count into the byte figure that mdir
    // prints.
    EXPECT_EQ(space.free_clusters * space.sectors_per_cluster * space.bytes_per_sector,
              mdir_free_bytes(image));
    EXPECT_EQ(space.bytes_per_sector, minfo_figure(image, "sector size: "));
    EXPECT_EQ(space.sectors_per_cluster, minfo_figure(image, "cluster size: "));
    EXPECT_EQ(space.total_clusters, volume->geometry().cluster_count);
  }
}

class filled_floppy : public ::testing::Test {
 protected:
  // googletest makes a new fixture for each test, so each one gets its own image. A failed
  // assertion here keeps the test body from running, which is why the tests use volume_ without
  // checking it.
  void SetUp() override {
    make_fat_image(image_, 1440);
    fill_volume(folder_, image_);
    volume_ = fat_volume::open_file(image_);
    ASSERT_TRUE(volume_);
  }

  scratch_folder folder_;
  // Has to follow folder_, whose path it is built from. volume_ comes last and is therefore
  // destroyed first, before the scratch folder it reads from.
  std::string image_ = folder_.file("floppy.img");
  std::unique_ptr<fat_volume> volume_;
};

TEST_F(filled_floppy, looks_up_directories_by_short_name) {
  fat_volume* volume = volume_.get();
  const fat_directory root = volume->root();
  const auto sub = volume->lookup_directory(root, "SUB");
  ASSERT_TRUE(sub);
  const auto deep = volume->lookup_directory(*sub, "DEEP");
  ASSERT_TRUE(deep);

  struct lookup_case {
    const char* name;
    // A reference, so root, *sub and *deep have to stay alive and unchanged until the loop below
    // is done.
    const fat_directory& from;
    const char* path;
    std::optional<fat_directory> expected;
  };
  const lookup_case cases[] = {
      {"lower case", root, "sub", sub},
      {"mixed case", *sub, "dEeP", deep},
      {"dot is the directory itself", *deep, ".", deep},
      {"dot dot goes up", *deep, "..", sub},
      {"dot dot at the root stays", root, "..", root},
      {"a file is no directory", root, "HELLO.TXT", std::nullopt},
      {"the label is no directory", root, "VUXDISK", std::nullopt},
      {"no such name", root, "NOPE", std::nullopt},
      {"a long name is not looked at", root, "Long file name.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = volume->lookup_directory(c.from, c.path);
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
    if (found) {
      // Equal clusters mean the same place was reached, whichever spelling or dots led there.
      EXPECT_EQ(found->clusters, c.expected->clusters) << c.name;
    }
  }
}

TEST_F(filled_floppy, enters_a_directory_from_its_entry_as_lookup_finds_it) {
  fat_volume* volume = volume_.get();
  const fat_directory root = volume->root();
  // The entries include files, the label, "." and "..", so enter and lookup_directory must agree
  // on what they refuse as well as on what they open.
  for (const fat_directory& directory : {root, *volume->lookup_directory(root, "SUB")}) {
    auto cursor = volume->list(directory);
    while (const auto entry = cursor.next()) {
      const auto name = entry->entry.name_view();
      const auto entered = volume->enter(directory, *entry);
      const auto found = volume->lookup_directory(directory, name);
      ASSERT_EQ(entered.has_value(), found.has_value()) << name;
      if (entered) {
        EXPECT_EQ(entered->clusters, found->clusters) << name;
      }
    }
  }
}

TEST_F(filled_floppy, memory_and_file_give_the_same_volume) {
  const auto bytes = testing::read_whole_file(image_);
  fat_volume* from_file = volume_.get();
  auto from_memory = fat_volume::open(memory_image(bytes));
  ASSERT_TRUE(from_memory);
  // The root listing and the free count together exercise both the directory reading and the
  // allocation table through each kind of source.
  EXPECT_EQ(names_of(list_all(*from_file, from_file->root())),
            names_of(list_all(*from_memory, from_memory->root())));
  EXPECT_EQ(from_file->free_space().free_clusters, from_memory->free_space().free_clusters);
}

}  // namespace
}  // namespace vux
