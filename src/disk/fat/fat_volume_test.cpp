// The reader against real images made by mkfs.fat and filled by mtools, whose own listing
// is the reference.
#include "disk/fat/fat_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::listed;
using testing::make_fat_image;
using testing::mdir_free_bytes;
using testing::mdir_listing;
using testing::minfo_figure;
using testing::scratch_folder;

// Copies the entries out of the walk, so they can be compared after the cursor is gone.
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

// The pointer leads into `entries`, which must outlive it and not grow meanwhile. The comparison
// is exact, so names are given in upper case as stored.
const fat_entry* find_named(const std::vector<fat_entry>& entries, std::string_view name) {
  for (const auto& e : entries) {
    if (e.entry.name_view() == name) return &e;
  }
  return nullptr;
}

// The figures of an entry that mdir shows too.
listed as_listed(const file_entry& e) {
  // A DOS date holds the years since 1980 above bit 9, the month in 4 bits and the day in 5. 4
  // March 2021 is 21092: 21092 >> 9 is 41, which gives 2021, then (21092 >> 5) & 15 is 3 and 21092
  // & 31 is 4. The low 5 bits of the time, the seconds, are left out, and a directory has the size
  // -1.
  return {std::string(e.name_view()),
          (e.attribute & attr_directory) != 0 ? -1 : e.size,
          1980 + (e.date >> 9),
          (e.date >> 5) & 15,
          e.date & 31,
          e.time >> 11,
          (e.time >> 5) & 63};
}

// One volume to make and read back: its size and mkfs options, the kind the reader must find, and
// whether it is wrapped in a partitioned disk first.
struct kind_case {
  const char* name;
  fat_kind kind;
  int kilobytes;
  const char* options;
  bool partitioned;
};

// Each case makes its own image in its own folder, fills it with the same sample files and
// compares the reader's view with that of mtools, so the expectations below hold for all the FAT
// kinds alike.
TEST(fat_volume, lists_what_mtools_lists) {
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
    testing::fill_sample_volume(folder, image);
    std::string opened = image;
    if (c.partitioned) {
      opened = folder.file("disk.img");
      // Two 512-byte sectors to the kilobyte: 4200 KB are 8400 sectors.
      const std::uint32_t sectors = static_cast<std::uint32_t>(c.kilobytes * 2);
      // The first entry covers sectors 1 to 62 and is no FAT partition, so the reader has to pass
      // over it to reach the volume at sector 63.
      testing::make_mbr_disk(opened, {{0x83, 1, 62}, {0x06, 63, sectors}}, image, 63);
    }
    auto volume = testing::open_fat_volume(opened);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->geometry().kind, c.kind);

    const auto root = list_all(*volume, volume->root());
    std::vector<listed> ours;
    for (const auto& e : root) {
      // Our walk delivers the volume label as an entry of the root, so it is dropped before the
      // comparison.
      if ((e.entry.attribute & attr_volume_label) == 0) ours.push_back(as_listed(e.entry));
    }
    // The listings must agree in order as well as in content. mdir is given the bare volume even
    // when we opened the partitioned disk.
    EXPECT_EQ(ours, mdir_listing(image, "/"));

    // What mdir does not show: the label, the seconds, the attributes.
    const fat_entry* label = find_named(root, "VUXDISK");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->entry.attribute, attr_volume_label);
    const fat_entry* hello = find_named(root, "HELLO.TXT");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->entry.date, pack_dos_date(2021, 3, 4));
    // DOS keeps seconds in steps of two, so the even 6 comes back exactly, where an odd number
    // could not.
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
    // The "." entry names the directory's own first cluster, which is the last one of its path.
    EXPECT_EQ(sub_entries[0].first_cluster, sub->clusters.back());
    // The ".." entry of a directory just below the root holds 0, on FAT32 too, where the root has
    // a real cluster. It could not be followed as a cluster number, and the volume goes up by its
    // path instead.
    EXPECT_EQ(sub_entries[1].first_cluster, 0u);
    {
      std::vector<listed> sub_listed;
      for (const auto& e : sub_entries) sub_listed.push_back(as_listed(e.entry));
      EXPECT_EQ(sub_listed, mdir_listing(image, "/SUB"));
    }
    const auto deep = volume->lookup_directory(*sub, "Deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(names_of(list_all(*volume, *deep)), (std::vector<std::string>{".", "..", "INNER.C"}));
    // An empty subdirectory still has its two dot entries.
    EXPECT_EQ(names_of(list_all(*volume, *volume->lookup_directory(volume->root(), "EMPTY"))),
              (std::vector<std::string>{".", ".."}));

    const disk_space space = volume->free_space();
    // Free clusters times sectors times bytes gives the bytes that mdir reports: with 2 sectors of
    // 2048 bytes to a cluster, 100 free clusters would be 409600 bytes.
    EXPECT_EQ(space.free_clusters * space.sectors_per_cluster * space.bytes_per_sector,
              mdir_free_bytes(image));
    EXPECT_EQ(space.bytes_per_sector, minfo_figure(image, "sector size: "));
    EXPECT_EQ(space.sectors_per_cluster, minfo_figure(image, "cluster size: "));
    EXPECT_EQ(space.total_clusters, volume->geometry().cluster_count);
  }
}

// A sample floppy made anew for each test, so that no directory entered in one test counts as
// entered in another.
class filled_floppy : public ::testing::Test {
 protected:
  void SetUp() override {
    make_fat_image(image_, 1440);
    testing::fill_sample_volume(folder_, image_);
    volume_ = testing::open_fat_volume(image_);
    // A fatal failure here keeps the test body from running with a null volume.
    ASSERT_TRUE(volume_);
  }

  scratch_folder folder_;
  // Initialized from folder_, which must therefore be declared first.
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

  // `from` only refers to a directory, so root, sub and deep must outlive the table. An empty
  // `expected` means that the lookup must find nothing.
  struct lookup_case {
    const char* name;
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
    // This one is fatal because the next step reads through both optionals.
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
    if (found) {
      EXPECT_EQ(found->clusters, c.expected->clusters) << c.name;
    }
  }
}

// Files and the label are tried as well as directories: where lookup finds nothing, enter must
// give nothing too.
TEST_F(filled_floppy, enters_a_directory_from_its_entry_as_lookup_finds_it) {
  fat_volume* volume = volume_.get();
  const fat_directory root = volume->root();
  // The list holds copies, so the temporary that lookup returns need not last through the loop.
  for (const fat_directory& directory : {root, *volume->lookup_directory(root, "SUB")}) {
    auto cursor = volume->list(directory);
    while (const auto entry = cursor.next()) {
      const auto name = entry->entry.name_view();
      const auto entered = volume->enter(directory, *entry);
      // The same directory is entered a second time here, by the same parent and name, which the
      // record of ways must still allow.
      const auto found = volume->lookup_directory(directory, name);
      ASSERT_EQ(entered.has_value(), found.has_value()) << name;
      if (entered) {
        EXPECT_EQ(entered->clusters, found->clusters) << name;
      }
    }
  }
}

// The same image read through a file and through memory must give the same names and the same free
// count.
TEST_F(filled_floppy, memory_and_file_give_the_same_volume) {
  const auto bytes = testing::read_whole_file(image_);
  fat_volume* from_file = volume_.get();
  auto from_memory = fat_volume::open(memory_source(bytes));
  ASSERT_TRUE(from_memory);
  EXPECT_EQ(names_of(list_all(*from_file, from_file->root())),
            names_of(list_all(*from_memory, from_memory->root())));
  EXPECT_EQ(from_file->free_space().free_clusters, from_memory->free_space().free_clusters);
}

}  // namespace
}  // namespace vux
