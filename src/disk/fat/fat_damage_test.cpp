// Damaged images: a bad boot sector is an invalid drive; a bad chain, a loop or a cut
// ends the listing of that directory with what was read so far.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "disk/fat/fat_volume.h"
#include "support/fat_images.h"

namespace vux {
namespace {

using testing::read_bytes;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;
using testing::write_le;

// The last byte is folded in first, so {0x34, 0x12} gives 0x1234, and an empty vector gives 0.
// With more than eight bytes, those after the eighth are shifted out of the top and the first
// eight remain.
std::uint64_t le(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::uint64_t field(const std::string& image, std::uint64_t at, std::size_t width) {
  return le(read_bytes(image, at, width));
}

// The layout of a FAT12 or FAT16 image, read from its boot sector by hand.
struct layout {
  // All offsets are bytes from the start of the image. On the 1440 KB floppy the FAT starts at
  // byte 512, the root at sector 19 and the data at sector 33: the root's 224 slots of 32 bytes
  // fill 14 sectors of 512.
  std::uint64_t bytes_per_sector, cluster_bytes, fat_offset, root_offset, data_offset;
  std::uint64_t cluster_count;

  explicit layout(const std::string& image) {
    bytes_per_sector = field(image, 11, 2);
    cluster_bytes = bytes_per_sector * field(image, 13, 1);
    const std::uint64_t reserved = field(image, 14, 2);
    const std::uint64_t fat_sectors = field(image, 22, 2);
    const std::uint64_t root_sectors = field(image, 17, 2) * 32 / bytes_per_sector;
    fat_offset = reserved * bytes_per_sector;
    root_offset = (reserved + field(image, 16, 1) * fat_sectors) * bytes_per_sector;
    data_offset = root_offset + root_sectors * bytes_per_sector;
    // The sector total comes from the 16-bit field at 19, so this holds only for images of fewer
    // than 65,536 sectors. The floppy has 2880 - 33 = 2847 clusters of one sector each.
    cluster_count = (field(image, 19, 2) * bytes_per_sector - data_offset) / cluster_bytes;
  }
  std::uint64_t cluster_at(std::uint64_t cluster) const {
    // Cluster numbers start at 2, so cluster 2 lies at data_offset itself; a smaller number would
    // give an offset before the data.
    return data_offset + (cluster - 2) * cluster_bytes;
  }
};

// Two 12-bit entries share three bytes, and each is cut out of the 16-bit pair that covers it.
// Cluster 4 is the low 12 bits of the pair at byte 6 of the FAT, cluster 5 the high 12 bits of the
// pair at byte 7.
std::uint32_t fat12_entry(const std::string& image, const layout& l, std::uint32_t cluster) {
  const auto pair = static_cast<std::uint32_t>(field(image, l.fat_offset + cluster * 3 / 2, 2));
  return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF;
}

// The four bits of the pair that belong to the neighbouring entry are kept. `value` has to fit in
// 12 bits, or for an even cluster it would spill into the next entry. Only the first FAT is
// changed; a second copy keeps the old link.
void set_fat12_entry(const std::string& image, const layout& l, std::uint32_t cluster,
                     std::uint32_t value) {
  const std::uint64_t at = l.fat_offset + cluster * 3 / 2;
  auto pair = static_cast<std::uint32_t>(field(image, at, 2));
  pair = (cluster & 1) != 0 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | value;
  write_le(image, at, pair, 2);
}

// The slot of the entry `name` (11 bytes, as stored) in a directory region.
std::uint64_t slot_of(const std::string& image, std::uint64_t region, std::size_t slots,
                      const std::string& name) {
  // The scan does not stop at an empty slot and does not follow a chain, so `region` must be
  // contiguous: the fixed root, or a single cluster of 16 slots.
  for (std::size_t i = 0; i < slots; ++i) {
    const auto bytes = read_bytes(image, region + i * 32, 11);
    if (std::string(bytes.begin(), bytes.end()) == name) return region + i * 32;
  }
  // Throwing ends the test here, before any damage could be written at a wrong offset.
  throw std::runtime_error("no slot " + name);
}

// Drains one cursor to its end, so the number of names shows exactly where the walk stopped.
std::vector<std::string> names_in(fat_volume& volume, const fat_directory& directory) {
  std::vector<std::string> names;
  auto cursor = volume.list(directory);
  while (auto entry = cursor.next()) names.emplace_back(entry->entry.name_view());
  return names;
}

// A floppy whose SUB spans three clusters (16 slots each: ".", "..", F00 to F39), with
// SUB\DEEP for the nesting cases.
class damaged_floppy : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the tests can rely on the cluster
  // numbers and names gathered below.
  void SetUp() override {
    testing::make_fat_image(base_, 1440);
    std::string files;
    for (int i = 0; i < 40; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d", i);
      std::ofstream(folder_.file(name)) << name;
      files += shell_quote(folder_.file(name)) + " ";
    }
    const std::string i = " -i " + shell_quote(base_) + " ";
    // SUB/DEEP is made before the files are copied, so it takes the slot right after ".." and sits
    // in SUB's first cluster, where the tests look for it among 16 slots.
    run_tool("mmd" + i + "::SUB ::SUB/DEEP");
    run_tool("mcopy" + i + files + "::SUB");
    auto volume = testing::open_fat_volume(base_);
    ASSERT_TRUE(volume);
    // The listing of the undamaged image is the yardstick: each damaged listing is compared with
    // it or with its beginning.
    full_sub_ = names_in(*volume, *volume->lookup_directory(volume->root(), "SUB"));
    ASSERT_EQ(full_sub_.size(), 43u);  // ".", "..", DEEP and 40 files
    const layout l(base_);
    // Bytes 26 and 27 of a slot hold the low half of the first cluster, which on FAT12 is the
    // whole number.
    sub_cluster_ = static_cast<std::uint32_t>(
        field(base_, slot_of(base_, l.root_offset, 224, "SUB        ") + 26, 2));
    second_ = fat12_entry(base_, l, sub_cluster_);
    // SUB must go on to a second cluster, or the chain cases would have no link to break. Values
    // from 0xFF0 up are reserved or end marks, not links.
    ASSERT_TRUE(second_ >= 2 && second_ < 0xFF0);
  }

  // A copy of the floppy changed by `damage`.
  std::string damaged(const std::function<void(const std::string&, const layout&)>& damage) {
    const std::string copy = folder_.file("damaged.img");
    std::filesystem::copy_file(base_, copy, std::filesystem::copy_options::overwrite_existing);
    damage(copy, layout(copy));
    return copy;
  }

  // `count` may be at most the 43 names of the full listing.
  std::vector<std::string> first_sub(std::size_t count) const {
    return {full_sub_.begin(), full_sub_.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  // The folder has to be declared before base_, whose initializer asks it for a path.
  scratch_folder folder_;
  std::string base_ = folder_.file("base.img");
  std::vector<std::string> full_sub_;
  std::uint32_t sub_cluster_ = 0;
  std::uint32_t second_ = 0;
};

TEST_F(damaged_floppy, a_bad_boot_sector_is_an_invalid_drive) {
  struct bad_case {
    const char* name;
    std::uint64_t at;
    std::uint64_t value;
    int width;
  };
  // Each case changes one boot sector field and leaves the rest valid. 768, 3 and 255 are not
  // powers of two. One FAT sector holds 341 entries of 12 bits, far too few for more than 2,800
  // clusters. A root of 65,535 slots takes 2,097,120 bytes, more than the whole floppy, and 20
  // sectors do not even reach the data at sector 33.
  const bad_case cases[] = {
      {"0 bytes per sector", 11, 0, 2},
      {"256 bytes per sector", 11, 256, 2},
      {"768 bytes per sector", 11, 768, 2},
      {"8192 bytes per sector", 11, 8192, 2},
      {"0 sectors per cluster", 13, 0, 1},
      {"3 sectors per cluster", 13, 3, 1},
      {"255 sectors per cluster", 13, 255, 1},
      {"no reserved sector", 14, 0, 2},
      {"no FAT", 16, 0, 1},
      {"FATs beyond the image", 22, 60000, 2},
      {"a FAT too small for the clusters", 22, 1, 2},
      {"a root beyond the image", 17, 65535, 2},
      {"no sectors", 19, 0, 2},
      {"fewer sectors than the FATs and root", 19, 20, 2},
  };
  for (const auto& c : cases) {
    const auto image = damaged(
        [&](const std::string& path, const layout&) { write_le(path, c.at, c.value, c.width); });
    EXPECT_FALSE(testing::open_fat_volume(image)) << c.name;
  }
  // The last two cuts leave the boot sector whole, so the refusal must come from comparing its
  // numbers with the image's real size. The first FAT covers bytes 512 to 5119, and the root
  // starts at byte 9728. A cut further on, in the data, does not keep a volume from opening, as
  // the chain test shows.
  const std::pair<const char*, std::uintmax_t> cuts[] = {{"empty", 0},
                                                         {"half a boot sector", 300},
                                                         {"cut inside the FAT", 4000},
                                                         {"cut inside the root", 19 * 512 + 100}};
  for (const auto& [name, size] : cuts) {
    const auto image = damaged(
        [&](const std::string& path, const layout&) { std::filesystem::resize_file(path, size); });
    EXPECT_FALSE(testing::open_fat_volume(image)) << name;
  }
  EXPECT_FALSE(testing::open_fat_volume(folder_.file("no such image")));
  EXPECT_FALSE(testing::open_fat_volume(folder_.path())) << "a folder";
  const std::string fifo = folder_.file("fifo");
  // Opening a FIFO for reading normally blocks until a writer comes, so a mistake here would hang
  // the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(testing::open_fat_volume(fifo)) << "a FIFO, without waiting for a writer";
  EXPECT_FALSE(testing::open_fat_volume("/dev/zero")) << "a character device";
  // Opening the base image last shows that the refusals above come from the damage and that no
  // case wrote to the base.
  EXPECT_TRUE(testing::open_fat_volume(base_)) << "the undamaged image";
}

TEST_F(damaged_floppy, a_broken_chain_ends_the_listing_where_it_breaks) {
  struct chain_case {
    const char* name;
    std::function<void(const std::string&, const layout&)> damage;
    std::size_t entries;
  };
  // `entries` counts the names read before the break, at 16 slots a cluster. With the second
  // cluster leading back, both clusters are listed once, which gives 32. The cut leaves 100 bytes
  // of the second cluster, but a cluster that can't be read whole gives no names at all, hence 16.
  // A zero first byte in slot 5 leaves ".", "..", DEEP, F00 and F01.
  const chain_case cases[] = {
      {"second cluster leads back to the first",
       [&](auto& p, auto& l) { set_fat12_entry(p, l, second_, sub_cluster_); }, 32},
      {"first cluster leads to itself",
       [&](auto& p, auto& l) { set_fat12_entry(p, l, sub_cluster_, sub_cluster_); }, 16},
      {"chain to cluster 0", [&](auto& p, auto& l) { set_fat12_entry(p, l, sub_cluster_, 0); }, 16},
      {"chain to cluster 1", [&](auto& p, auto& l) { set_fat12_entry(p, l, sub_cluster_, 1); }, 16},
      {"chain beyond the volume",
       [&](auto& p, auto& l) {
         // Valid numbers run from 2 to cluster_count + 1, so this is the first one outside: 2849
         // on the floppy.
         set_fat12_entry(p, l, sub_cluster_, static_cast<std::uint32_t>(l.cluster_count + 2));
       },
       16},
      {"bad cluster mark", [&](auto& p, auto& l) { set_fat12_entry(p, l, sub_cluster_, 0xFF7); },
       16},
      {"image cut inside the second cluster",
       [&](auto& p, auto& l) { std::filesystem::resize_file(p, l.cluster_at(second_) + 100); }, 16},
      {"an empty slot ends it",
       [&](auto& p, auto& l) { write_le(p, l.cluster_at(sub_cluster_) + 5 * 32, 0, 1); }, 5},
  };
  for (const auto& c : cases) {
    auto volume = testing::open_fat_volume(damaged(c.damage));
    ASSERT_TRUE(volume) << c.name;
    const auto sub = volume->lookup_directory(volume->root(), "SUB");
    ASSERT_TRUE(sub) << c.name;
    // Comparing names and not just counts also catches a slot that is repeated or skipped.
    EXPECT_EQ(names_in(*volume, *sub), first_sub(c.entries)) << c.name;
  }
}

TEST_F(damaged_floppy, a_directory_that_holds_itself_or_an_ancestor_is_not_entered) {
  // Setting the directory attribute and a new first cluster is enough to turn a file's slot into a
  // subdirectory; the names stay as they were, so the listing of SUB must not change.
  const auto image = damaged([&](const std::string& p, const layout& l) {
    const std::uint64_t sub = l.cluster_at(sub_cluster_);
    // F00 becomes SUB itself, F01 the root, F02 a cluster outside the volume.
    for (const auto& [name, cluster] :
         {std::pair<const char*, std::uint64_t>{"F00        ", sub_cluster_},
          {"F01        ", 0},
          {"F02        ", l.cluster_count + 2}}) {
      const std::uint64_t slot = slot_of(p, sub, 16, name);
      write_le(p, slot + 11, attr_directory, 1);
      write_le(p, slot + 26, cluster, 2);
    }
    // DEEP's F03 would lead back to SUB.
    const std::uint32_t deep =
        static_cast<std::uint32_t>(field(p, slot_of(p, sub, 16, "DEEP       ") + 26, 2));
    // Slots 0 and 1 of DEEP are "." and "..", so slot 2 is the first free one.
    const std::uint64_t loop = l.cluster_at(deep) + 2 * 32;
    // The name goes in as eight bytes and then three, because a 64-bit value holds no more than
    // eight. `le` gets all eleven here but keeps the first eight.
    write_le(p, loop, le({'F', '0', '3', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}), 8);
    write_le(p, loop + 8, le({' ', ' ', ' '}), 3);
    write_le(p, loop + 11, attr_directory, 1);
    write_le(p, loop + 26, sub_cluster_, 2);
  });
  auto volume = testing::open_fat_volume(image);
  ASSERT_TRUE(volume);
  const auto sub = volume->lookup_directory(volume->root(), "SUB");
  ASSERT_TRUE(sub);
  EXPECT_EQ(names_in(*volume, *sub), full_sub_) << "the listing itself is whole";
  // A refused lookup gives nothing, while the slot still shows up in the listing: only entering is
  // barred.
  EXPECT_FALSE(volume->lookup_directory(*sub, "F00")) << "itself";
  EXPECT_FALSE(volume->lookup_directory(*sub, "F01")) << "the root";
  EXPECT_FALSE(volume->lookup_directory(*sub, "F02")) << "outside the volume";
  // DEEP is entered through SUB, so SUB's cluster is already on the way down when F03 points at
  // it.
  const auto deep = volume->lookup_directory(*sub, "DEEP");
  ASSERT_TRUE(deep);
  EXPECT_EQ(names_in(*volume, *deep), (std::vector<std::string>{".", "..", "F03"}));
  EXPECT_FALSE(volume->lookup_directory(*deep, "F03")) << "its parent";
}

TEST_F(damaged_floppy, a_cross_linked_directory_is_entered_by_its_first_way_only) {
  // F04 and F05 in SUB, and F06 in DEEP, all made to point at EMPTY's cluster.
  const auto image = damaged([&](const std::string& p, const layout& l) {
    // EMPTY is made on the copy, after `l` was read. That is harmless, as a new root entry moves
    // none of the layout's offsets.
    run_tool("mmd -i " + shell_quote(p) + " ::EMPTY");
    const std::uint64_t empty = field(p, slot_of(p, l.root_offset, 224, "EMPTY      ") + 26, 2);
    const std::uint64_t sub = l.cluster_at(sub_cluster_);
    const std::uint64_t deep = field(p, slot_of(p, sub, 16, "DEEP       ") + 26, 2);
    for (const char* name : {"F04        ", "F05        "}) {
      const std::uint64_t slot = slot_of(p, sub, 16, name);
      write_le(p, slot + 11, attr_directory, 1);
      write_le(p, slot + 26, empty, 2);
    }
    const std::uint64_t slot = l.cluster_at(deep) + 2 * 32;
    // Name and attribute are adjacent, bytes 0 to 10 and byte 11, so one write sets both.
    testing::write_bytes(p, slot,
                         {'F', '0', '6', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', attr_directory});
    write_le(p, slot + 26, empty, 2);
  });
  auto volume = testing::open_fat_volume(image);
  ASSERT_TRUE(volume);
  const auto sub = volume->lookup_directory(volume->root(), "SUB");
  ASSERT_TRUE(sub);
  const auto deep_dir = volume->lookup_directory(*sub, "DEEP");
  ASSERT_TRUE(deep_dir);
  // The order of these lookups is the point of the test. F05 is asked for before F04, though its
  // slot comes later, so the way in is claimed by the first lookup and not by slot order. From
  // then on, any other entry with that cluster is refused on this volume object.
  EXPECT_TRUE(volume->lookup_directory(*sub, "F05")) << "the first way found";
  EXPECT_TRUE(volume->lookup_directory(*sub, "F05")) << "the same way again";
  EXPECT_FALSE(volume->lookup_directory(*sub, "F04")) << "another entry of the same parent";
  EXPECT_FALSE(volume->lookup_directory(*deep_dir, "F06")) << "another parent";
  EXPECT_FALSE(volume->lookup_directory(volume->root(), "EMPTY")) << "even its own entry, later";
}

TEST_F(damaged_floppy, an_mbr_without_a_usable_fat_partition_is_an_invalid_drive) {
  struct mbr_case {
    const char* name;
    std::vector<testing::partition> entries;
    bool opens;
  };
  // The entries that open start at sector 8, the place given to make_mbr_disk for the floppy
  // image; 2880 is its length in sectors. The second case opens although its type says FAT32 and
  // the image is FAT12, so the type only marks a candidate.
  const mbr_case cases[] = {
      {"FAT12 entry", {{0x01, 8, 2880}}, true},
      {"FAT32 LBA entry after an empty one", {{0x00, 0, 0}, {0x0C, 8, 2880}}, true},
      {"only a Linux partition", {{0x83, 8, 2880}}, false},
      {"an extended partition is not followed", {{0x05, 8, 2880}}, false},
      {"FAT entry starting beyond the disk", {{0x06, 100000, 2880}}, false},
      {"FAT entry starting at sector 0", {{0x06, 0, 2880}}, false},
      {"FAT entry pointing at the gap", {{0x06, 2, 2880}}, false},
  };
  for (const auto& c : cases) {
    const std::string disk = folder_.file("disk.img");
    testing::make_mbr_disk(disk, c.entries, base_, 8);
    EXPECT_EQ(testing::open_fat_volume(disk) != nullptr, c.opens) << c.name;
  }
  const std::string unsigned_disk = folder_.file("unsigned.img");
  testing::make_mbr_disk(unsigned_disk, {{0x06, 8, 2880}}, base_, 8);
  // The entry is a FAT one that starts where the image lies, so the refusal has to come from the
  // missing signature in the last two bytes of sector 0.
  write_le(unsigned_disk, 510, 0, 2);
  EXPECT_FALSE(testing::open_fat_volume(unsigned_disk)) << "no boot signature";
}

TEST(damaged_fat16, a_directory_ends_after_the_most_slots_a_directory_may_have) {
  scratch_folder folder;
  const std::string image = folder.file("long.img");
  // One sector per cluster gives 16 slots a cluster, so passing the limit takes a long chain; the
  // image needs over 4,200 clusters to hold it.
  testing::make_fat_image(image, 4200, "-F 16 -s 1");
  run_tool("mmd -i " + shell_quote(image) + " ::SUB");
  const layout l(image);
  const auto sub = static_cast<std::uint32_t>(
      field(image, slot_of(image, l.root_offset, 512, "SUB        ") + 26, 2));
  // SUB becomes a chain of 4,200 clusters of 16 entries each, 67,200 in all.
  constexpr std::uint32_t first = 1000, more = 4199;
  std::vector<std::uint8_t> slot = {'E', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', 'T', 'X', 'T', attr_archive};
  // The bytes after the attribute become 0, so each slot is an empty file. All of them are named
  // E.TXT, and duplicates count like other entries.
  slot.resize(32);
  std::vector<std::uint8_t> clusters;
  for (std::uint32_t i = 0; i < (more + 1) * 16; ++i) {
    clusters.insert(clusters.end(), slot.begin(), slot.end());
  }
  // The clusters after SUB's own are contiguous, so one write fills all 4,199. The first 512 bytes
  // go over SUB's original cluster, "." and ".." included.
  testing::write_bytes(image, l.cluster_at(first), {clusters.begin() + 512, clusters.end()});
  testing::write_bytes(image, l.cluster_at(sub), {clusters.begin(), clusters.begin() + 512});
  std::vector<std::uint8_t> chain;
  // A FAT16 entry is two bytes, low byte first. The loop writes the links of clusters 1000 to
  // 5197, and the 0xFFFF after it ends the chain at 5198.
  for (std::uint32_t next = first + 1; next < first + more; ++next) {
    chain.push_back(static_cast<std::uint8_t>(next));
    chain.push_back(static_cast<std::uint8_t>(next >> 8));
  }
  chain.insert(chain.end(), {0xFF, 0xFF});
  testing::write_bytes(image, l.fat_offset + first * 2, chain);
  write_le(image, l.fat_offset + sub * 2, first, 2);

  auto volume = testing::open_fat_volume(image);
  ASSERT_TRUE(volume);
  const auto directory = volume->lookup_directory(volume->root(), "SUB");
  ASSERT_TRUE(directory);
  // Without the limit the walk would return all 67,200 entries.
  EXPECT_EQ(names_in(*volume, *directory).size(), 65536u);
}

// FAT32 keeps its root in a cluster chain, which need not start at 2.
class damaged_fat32 : public ::testing::Test {
 protected:
  void SetUp() override {
    // FAT32 needs at least 65,525 clusters, and with one sector per cluster 34,000 KB is enough
    // for that.
    testing::make_fat_image(base_, 34000, "-F 32 -s 1");
    std::ofstream(folder_.file("A.TXT")) << "a";
    run_tool("mcopy -i " + shell_quote(base_) + " " + shell_quote(folder_.file("A.TXT")) + " ::");
    bytes_per_sector_ = field(base_, 11, 2);
    fat_offset_ = field(base_, 14, 2) * bytes_per_sector_;
    fat_bytes_ = field(base_, 36, 4) * bytes_per_sector_;
    // Two FATs are assumed here. Cluster 2 starts at this offset, and since a cluster is one
    // sector, the tests step through the data by bytes_per_sector_.
    data_offset_ = fat_offset_ + 2 * fat_bytes_;
    auto volume = testing::open_fat_volume(base_);
    ASSERT_TRUE(volume);
    ASSERT_EQ(volume->geometry().kind, fat_kind::fat32);
    cluster_count_ = volume->geometry().cluster_count;
    free_ = volume->free_space().free_clusters;
  }

  scratch_folder folder_;
  std::string base_ = folder_.file("base32.img");
  std::uint64_t bytes_per_sector_ = 0, fat_offset_ = 0, fat_bytes_ = 0, data_offset_ = 0;
  std::uint64_t cluster_count_ = 0, free_ = 0;
};

TEST_F(damaged_fat32, a_root_cluster_out_of_range_gives_an_empty_root) {
  for (const std::uint64_t root :
       {std::uint64_t{0}, std::uint64_t{1}, cluster_count_ + 2, std::uint64_t{0xFFFFFFFF}}) {
    // The fixture makes a new image for each test, so the base itself can be changed. A bad root
    // cluster doesn't stop the volume from opening, and the free count must stay what it was.
    write_le(base_, 44, root, 4);
    auto volume = testing::open_fat_volume(base_);
    ASSERT_TRUE(volume) << root;
    EXPECT_TRUE(names_in(*volume, volume->root()).empty()) << root;
    EXPECT_EQ(volume->free_space().free_clusters, free_) << root;
  }
}

TEST_F(damaged_fat32, the_root_may_start_at_any_cluster) {
  // The root is moved in four steps: its one sector is copied to a cluster near the end, that
  // cluster gets an end mark, cluster 2 is freed, and the boot sector field at 44 is set to the
  // new number.
  const std::uint64_t moved = cluster_count_ - 5;
  testing::write_bytes(base_, data_offset_ + (moved - 2) * bytes_per_sector_,
                       read_bytes(base_, data_offset_, bytes_per_sector_));
  write_le(base_, fat_offset_ + moved * 4, 0x0FFFFFF8, 4);
  write_le(base_, fat_offset_ + 2 * 4, 0, 4);
  write_le(base_, 44, moved, 4);
  auto volume = testing::open_fat_volume(base_);
  ASSERT_TRUE(volume);
  EXPECT_EQ(names_in(*volume, volume->root()), (std::vector<std::string>{"A.TXT"}));
}

TEST_F(damaged_fat32, the_active_fat_is_the_one_read_when_mirroring_is_off) {
  // Clear most of the first FAT: only the second one still knows what is in use.
  testing::write_bytes(base_, fat_offset_ + 8, std::vector<std::uint8_t>(fat_bytes_ - 8, 0));
  // Bit 7 of this field turns mirroring off, and the low four bits then number the FAT in use,
  // counted from 0. So 0x81 picks the second FAT, 0x01 leaves mirroring on and its number is
  // ignored, and 0x82 asks for a third.
  write_le(base_, 40, 0x81, 2);
  auto second = testing::open_fat_volume(base_);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->free_space().free_clusters, free_);
  EXPECT_EQ(names_in(*second, second->root()), (std::vector<std::string>{"A.TXT"}));
  write_le(base_, 40, 0x01, 2);
  auto mirrored = testing::open_fat_volume(base_);
  ASSERT_TRUE(mirrored);
  EXPECT_EQ(mirrored->free_space().free_clusters, cluster_count_) << "the first FAT, all free";
  write_le(base_, 40, 0x82, 2);
  EXPECT_FALSE(testing::open_fat_volume(base_)) << "a third FAT that is not there";
}

}  // namespace
}  // namespace vux
