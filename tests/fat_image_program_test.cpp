// The built program over FAT images mapped as A:, made by mkfs.fat and filled by mtools,
// whose own listing is the reference.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::as_shown;
using testing::listed;
using testing::listing;
using testing::output_lines;
using testing::program_call;
using testing::program_result;
using testing::read_listing;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;
using testing::totals;

using lines = std::vector<std::string>;
using name_set = std::set<std::string>;

// Runs the program once with A: mapped to `image`. VUXVIEW is unset so that a setting in the
// tester's environment cannot change the output.
program_result run_on_image(const std::string& image, std::vector<std::string> args) {
  program_call call;
  call.args = std::move(args);
  call.env["VUX_DRIVE_A"] = image;
  call.unset_env = {"VUXVIEW"};
  return run_vux_program(call);
}

// A set forgets order and repeats, which suits tests of what is selected. A test of slot order has
// to compare vectors instead.
name_set names_of(const std::vector<listed>& entries) {
  name_set names;
  for (const listed& l : entries) names.insert(l.name);
  return names;
}

// The sample volume with a few more things: empty and cluster-sized files, a folder of a long
// name and a hidden folder.
void fill_volume(const scratch_folder& folder, const std::string& image) {
  // The sample content goes in first, so its entries come before the ones added here; the tree
  // test relies on EMPTY standing before LONGFO~1.
  testing::fill_sample_volume(folder, image);
  const std::string i = " -i " + shell_quote(image) + " ";
  // Collects all the files into one mcopy call. "-m" keeps their modification times, without which
  // the entries would carry the time of the test run.
  std::string copy = "mcopy -m" + i;
  // Sizes at the edges of a 2048-byte cluster: 0 bytes take no cluster, 2048 exactly one, and 2049
  // two. On the floppy's 512-byte clusters they take 0, 4 and 5.
  const struct {
    const char* name;
    std::size_t size;
  } files[] = {{"ZERO.DAT", 0}, {"EXACT.DAT", 2048}, {"OVER.DAT", 2049}};
  for (const auto& f : files) {
    // FAT keeps modification times in steps of two seconds; the even 12 is stored without loss.
    testing::make_host_file(folder.file(f.name), f.size, "2015-07-08 09:10:12");
    copy += shell_quote(folder.file(f.name)) + " ";
  }
  run_tool(copy + "::");
  testing::make_host_file(folder.file("FILE.TXT"), 10, "2020-01-01 00:00:00");
  // The long name also gets the short name LONGFO~1, by which the listings show the folder and
  // some tests reach it.
  run_tool("mmd" + i + shell_quote("::Long folder name") + " ::HIDDIR");
  run_tool("mcopy -m" + i + shell_quote(folder.file("FILE.TXT")) + " " +
           shell_quote("::Long folder name/FILE.TXT"));
  // The hidden folder must appear in listings but not in a tree, so both kinds of test depend on
  // this attribute.
  run_tool("mattrib" + i + "+h ::HIDDIR");
}

// Keeps apart what the reference tools read and what the program opens. The two paths are equal
// except for the partitioned disk, where mtools reads the bare volume.
struct sample_disk {
  std::string name;
  std::string volume;  // what mtools reads
  std::string mapped;  // what A: maps: the volume, or a partitioned disk that holds it
};

// The four kinds of disk, made once for all the tests here.
class fat_images : public ::testing::Test {
 protected:
  // The shared disks are read by every test and changed by none, which is what allows them to be
  // made once.
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    struct kind {
      const char* name;
      int kilobytes;
      const char* options;
      bool partitioned;
    };
    // Sizes fit the FAT types: FAT32 needs at least 65525 clusters, and 34000 KB in 512-byte
    // clusters give about 67000. The partition's 4200 KB in 1024-byte clusters stay just above the
    // 4085 that FAT16 needs.
    const kind kinds[] = {
        {"FAT12 floppy", 1440, "", false},
        {"FAT16, 2048-byte clusters", 16000, "-F 16 -s 4", false},
        {"FAT32", 34000, "-F 32 -s 1", false},
        {"FAT16 partition of an MBR disk, 1024-byte clusters", 4200, "-F 16 -s 2", true},
    };
    disks_ = new std::vector<sample_disk>;
    for (const kind& k : kinds) {
      // Files are numbered by how many disks exist already: "0.img", "1.img" and so on, which
      // keeps the kinds' names, with their spaces and commas, out of the paths.
      const std::string stem = folder_->file(std::to_string(disks_->size()));
      sample_disk disk{k.name, stem + ".img", stem + ".img"};
      testing::make_fat_image(disk.volume, k.kilobytes, k.options);
      // The volume is filled before the partitioned disk is made around it, so that both files
      // hold the same content.
      fill_volume(*folder_, disk.volume);
      if (k.partitioned) {
        disk.mapped = stem + "-disk.img";
        // Two 512-byte sectors to a kilobyte: the 4200 KB volume needs a partition of 8400
        // sectors.
        const auto sectors = static_cast<std::uint32_t>(k.kilobytes * 2);
        // A Linux partition takes sectors 1 to 62 and the FAT16 one starts at 63. The mapping
        // names no partition, so the program has to pass over the first entry to find the volume.
        testing::make_mbr_disk(disk.mapped, {{0x83, 1, 62}, {0x06, 63, sectors}}, disk.volume, 63);
      }
      disks_->push_back(disk);
    }
  }
  static void TearDownTestSuite() {
    delete disks_;
    delete folder_;
  }

  static scratch_folder* folder_;
  static std::vector<sample_disk>* disks_;
};

scratch_folder* fat_images::folder_ = nullptr;
std::vector<sample_disk>* fat_images::disks_ = nullptr;

TEST_F(fat_images, the_listing_shows_what_mdir_shows) {
  // Covers the root, a folder, a nested one typed in lower case, and one with a long name reached
  // by its short name.
  const struct {
    const char* folder;  // as vux takes it
    const char* mdir_folder;
  } folders[] = {{"A:", "/"},
                 {"A:\\SUB\\", "/SUB"},
                 {"a:\\sub\\deep\\", "/SUB/DEEP"},
                 {"A:\\LONGFO~1\\", "/LONGFO~1"}};
  for (const sample_disk& disk : *disks_) {
    // The reference is read from the bare volume even where the program gets the partitioned disk,
    // so a wrong partition offset cannot affect both sides.
    const std::uint64_t free_bytes = testing::mdir_free_bytes(disk.volume);
    for (const auto& f : folders) {
      SCOPED_TRACE(disk.name + ", " + f.folder);
      const program_result result = run_on_image(disk.mapped, {"-p", "-l1000000", f.folder});
      EXPECT_EQ(result.exit_code, 0);
      const listing shown = read_listing(result.output);
      EXPECT_EQ(shown.entries, as_shown(testing::mdir_listing(disk.volume, f.mdir_folder)));
      EXPECT_EQ(shown.sums.free_bytes, free_bytes);
    }
  }
}

// Works out the totals from mdir's sizes and the cluster size from minfo, then expects the
// program's byte count, entry count and disk usage to agree.
TEST_F(fat_images, disk_usage_counts_whole_clusters) {
  for (const sample_disk& disk : *disks_) {
    SCOPED_TRACE(disk.name);
    // Bytes in a cluster: bytes per sector times sectors per cluster, such as 512 x 4 = 2048 on
    // the FAT16 disk.
    const std::uint64_t cluster = testing::minfo_figure(disk.volume, "sector size: ") *
                                  testing::minfo_figure(disk.volume, "cluster size: ");
    std::uint64_t bytes = 0, occupied = 0;
    const std::vector<listed> reference = testing::mdir_listing(disk.volume, "/");
    for (const listed& l : reference) {
      // A negative size marks an entry that has none, such as a folder. It adds no bytes but still
      // belongs to the entry count compared below.
      if (l.size < 0) continue;
      const auto size = static_cast<std::uint64_t>(l.size);
      bytes += size;
      // Rounds up to whole clusters. With 2048-byte clusters, 2049 becomes (2049 + 2047) / 2048 x
      // 2048 = 4096, while 2048 stays 2048 and 0 stays 0.
      occupied += (size + cluster - 1) / cluster * cluster;
    }
    char kilobytes[32];
    // Kilobytes with one decimal, cut and not rounded, in whole numbers throughout: 2560 bytes
    // give 2, then 512 x 10 / 1024 = 5, so "2.5".
    std::snprintf(kilobytes, sizeof kilobytes, "%llu.%llu",
                  static_cast<unsigned long long>(occupied / 1024),
                  static_cast<unsigned long long>(occupied % 1024 * 10 / 1024));
    const totals sums = read_listing(run_on_image(disk.mapped, {"-l1000000", "A:"}).output).sums;
    EXPECT_EQ(sums.bytes, bytes);
    EXPECT_EQ(sums.count, static_cast<int>(reference.size()));
    EXPECT_EQ(sums.kilobytes, kilobytes);
  }
}

TEST_F(fat_images, attributes_are_selected_by_their_letters_on_a_labelled_disk) {
  const name_set files{"HELLO.TXT",  "LONGFI~1.TXT", "BIG.BIN",   "HIDDEN.DAT",
                       "SYSTEM.DAT", "READONLY.DAT", "PLAIN.DAT", "NOEXT",
                       "ZERO.DAT",   "EXACT.DAT",    "OVER.DAT"};
  const name_set folders{"SUB", "EMPTY", "LONGFO~1", "HIDDIR"};
  // The union of several name sets, so that each expected result below reads as the groups it is
  // made of.
  const auto joined = [](std::initializer_list<name_set> parts) {
    name_set all;
    for (const name_set& part : parts) all.insert(part.begin(), part.end());
    return all;
  };
  const name_set everything = joined({files, folders});
  // PLAIN.DAT is the one file expected without the archive attribute, so "-aA" must leave it out
  // together with all the folders.
  name_set archived = files;
  archived.erase("PLAIN.DAT");
  // Several letters select entries that have any of the attributes, not all of them: "-aHS" shows
  // hidden and system entries alike. The label appears with V or N. Without the option hidden and
  // system entries are shown, but not the label.
  const struct {
    const char* option;  // empty: no -a option
    name_set expected;
  } cases[] = {
      {"", everything},
      {"-aV", {"VUXDISK"}},
      {"-aN", joined({everything, {"VUXDISK"}})},
      {"-aAN", joined({everything, {"VUXDISK"}})},
      {"-aDN", joined({everything, {"VUXDISK"}})},
      {"-aH", {"HIDDEN.DAT", "HIDDIR"}},
      {"-aS", {"SYSTEM.DAT"}},
      {"-aR", {"READONLY.DAT"}},
      {"-aHS", {"HIDDEN.DAT", "SYSTEM.DAT", "HIDDIR"}},
      {"-aA", archived},
      {"-aD", folders},
      {"-aDV", joined({folders, {"VUXDISK"}})},
  };
  for (const sample_disk& disk : *disks_) {
    for (const auto& c : cases) {
      std::vector<std::string> args{"-l1000000", "A:"};
      // The empty option stands for no option at all and must not be passed on, as an empty
      // argument would still be an argument.
      if (*c.option != '\0') args.push_back(c.option);
      EXPECT_EQ(names_of(read_listing(run_on_image(disk.mapped, args).output).entries), c.expected)
          << disk.name << ", " << c.option;
    }
  }
}

TEST_F(fat_images, folders_by_their_short_names_and_their_long_names) {
  using names = std::vector<std::string>;
  // A subfolder's listing starts with its "." and ".." entries, so even EMPTY has two. The last
  // two rows name a file and the volume label, which exist in the root but are not folders.
  const struct {
    const char* folder;
    names expected;  // in slot order; empty for "No files found."
  } cases[] = {
      {"A:\\SUB\\", {".", "..", "DEEP"}},
      {"A:\\EMPTY\\", {".", ".."}},
      {"A:\\LONGFO~1\\", {".", "..", "FILE.TXT"}},
      {"A:\\Long folder name\\", {".", "..", "FILE.TXT"}},  // by its long name too
      {"a:\\LONG FOLDER NAME\\", {".", "..", "FILE.TXT"}},
      {"A:\\HELLO.TXT\\", {}},
      {"A:\\VUXDISK\\", {}},
  };
  for (const sample_disk& disk : *disks_) {
    for (const auto& c : cases) {
      const program_result result = run_on_image(disk.mapped, {"-p", c.folder});
      if (c.expected.empty()) {
        // Builds the path as the error message gives it, in upper case and without the last
        // backslash: "A:\HELLO.TXT\" becomes "A:\HELLO.TXT".
        std::string folder = c.folder;
        folder.pop_back();
        upper_case_ascii(folder);
        EXPECT_EQ(result.exit_code, 2) << disk.name << ", " << c.folder;
        EXPECT_EQ(result.output, "\nNo files found.\n") << disk.name << ", " << c.folder;
        EXPECT_EQ(result.errors, "vux: " + folder + ": path not found\n") << c.folder;
        continue;
      }
      EXPECT_EQ(result.exit_code, 0);
      // A vector, so that the order is compared as well as the names.
      names found;
      for (const listed& l : read_listing(result.output).entries) found.push_back(l.name);
      EXPECT_EQ(found, c.expected) << disk.name << ", " << c.folder;
    }
  }
}

TEST_F(fat_images, the_tree_of_an_image) {
  for (const sample_disk& disk : *disks_) {
    SCOPED_TRACE(disk.name);
    const program_result whole = run_on_image(disk.mapped, {"-t", "A:\\"});
    EXPECT_EQ(whole.exit_code, 0);
    // The hidden folder is not walked.
    EXPECT_EQ(output_lines(whole.output), (lines{"", " A:", "   A:\\SUB", "      A:\\SUB\\DEEP",
                                                 "   A:\\EMPTY", "   A:\\LONGFO~1"}));
    // The starting folder is typed in lower case but must be printed in upper case, and the tree's
    // indentation starts afresh from it.
    EXPECT_EQ(output_lines(run_on_image(disk.mapped, {"-t", "a:\\sub"}).output),
              (lines{"", " A:\\SUB", "   A:\\SUB\\DEEP"}));
  }
}

// 40 folders with 50 in each make 2040, enough to run through many folder clusters. The expected
// lines are built in the order of creation, which is the slot order the tree must follow.
TEST(fat_image_program, the_tree_of_a_few_thousand_folders) {
  scratch_folder folder;
  const std::string image = folder.file("many.img");
  // One sector to a cluster gives close to 16000 clusters on this image, plenty for 2040 small
  // folders.
  testing::make_fat_image(image, 8000, "-F 16 -s 1");
  lines expected{"", " A:"};
  std::string made;
  for (int a = 0; a < 40; ++a) {
    const std::string top = "T" + std::to_string(a);
    // Each top folder is put into the command before the folders inside it, since mmd needs the
    // parent to exist.
    made += " ::" + top;
    expected.push_back("   A:\\" + top);
    for (int b = 0; b < 50; ++b) {
      const std::string inner = top + "/F" + std::to_string(b);
      made += " ::" + inner;
      expected.push_back("      A:\\" + top + "\\F" + std::to_string(b));
    }
  }
  run_tool("mmd -i " + shell_quote(image) + made);
  const program_result result = run_on_image(image, {"-t", "A:\\"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(output_lines(result.output), expected);
}

// A floppy with SUB, SUB\DEEP and EMPTY, whose files are made into the damage of a disk that
// went wrong: folders that hold themselves or an ancestor, a name twice, a folder reached
// by two ways, and names with bytes that no short name may have.
class damaged_image : public ::testing::Test {
 protected:
  // Makes real files first and then overwrites fields of their folder slots, so every damaged
  // entry stands at a known place in an otherwise valid volume.
  void SetUp() override {
    testing::make_fat_image(image_, 1440);
    const std::string i = " -i " + shell_quote(image_) + " ";
    run_tool("mmd" + i + "::SUB ::SUB/DEEP ::EMPTY");
    std::string copy;
    for (const char* name : {"LOOP.TXT", "SELF.TXT", "TWIN.TXT", "CROSS.TXT", "SPLIT.TXT",
                             "BREAK.TXT", "CONTROL.TXT"}) {
      testing::make_host_file(folder_.file(name), 3, "2020-01-01 00:00:00");
    }
    const auto put = [&](const char* name, const char* where) {
      run_tool("mcopy" + i + shell_quote(folder_.file(name)) + " ::" + where);
    };
    // The order of these calls fixes the slots and with them the order of names that the listing
    // test expects.
    put("LOOP.TXT", "SUB/DEEP");
    put("SELF.TXT", "SUB/DEEP");
    put("TWIN.TXT", "SUB");
    put("CROSS.TXT", "");
    put("SPLIT.TXT", "");
    put("BREAK.TXT", "");
    put("CONTROL.TXT", "");
    // The clusters are looked up before any slot is changed. Once TWIN.TXT has become a second
    // DEEP, a search by stored name could find either of the two.
    const std::uint64_t sub = cluster_of("SUB        ");
    const std::uint64_t deep = cluster_of("DEEP       ");
    const std::uint64_t empty = cluster_of("EMPTY      ");
    // LOOP.TXT lies in SUB\DEEP and now leads back up to SUB, so a walk that trusted it would
    // never end.
    make_folder("LOOP    TXT", "LOOP    TXT", sub);
    // Leads to the folder that holds it, the shortest loop there can be.
    make_folder("SELF    TXT", "SELF    TXT", deep);
    // SUB now has two entries named DEEP, the second leading to EMPTY's cluster.
    make_folder("TWIN    TXT", "DEEP       ", empty);
    // A second way to DEEP, this time from the root, with no loop in it.
    make_folder("CROSS   TXT", "CROSS   TXT", deep);
    // The stored name holds a backslash and dots, which would read as a path if it were printed as
    // it is.
    make_folder("SPLIT   TXT", "X\\..       ", sub);
    rename("BREAK   TXT", "A\nB     TXT");
    rename("CONTROL TXT", "C\x01\x1b     TXT");
  }

  // Reads the first cluster from bytes 26 and 27 of the slot, low byte first. `stored` is the name
  // as the disk holds it: 8 + 3 characters, padded with spaces and without a dot.
  std::uint64_t cluster_of(const std::string& stored) {
    const auto bytes = testing::read_bytes(image_, testing::slot_offset(image_, stored) + 26, 2);
    return static_cast<std::uint64_t>(bytes[0] | (bytes[1] << 8));
  }
  // Overwrites the 11 name bytes and leaves the slot in its place, so the listing order does not
  // change. Any other length is refused, as it would leave part of the old name or run into the
  // attribute byte.
  void rename(const std::string& stored, const std::string& to) {
    ASSERT_EQ(to.size(), 11u) << "a stored name";
    testing::write_bytes(image_, testing::slot_offset(image_, stored),
                         std::vector<std::uint8_t>(to.begin(), to.end()));
  }
  void make_folder(const std::string& stored, const std::string& to, std::uint64_t cluster) {
    // The position is taken before the renaming, because the slot can no longer be found under its
    // old name afterwards.
    const std::uint64_t at = testing::slot_offset(image_, stored);
    rename(stored, to);
    // Byte 11 holds the attributes, and 0x10 marks a folder. Without it the entry would stay a
    // file, whatever cluster it points to.
    testing::write_le(image_, at + 11, 0x10, 1);
    testing::write_le(image_, at + 26, cluster, 2);
  }

  // Declared before image_, whose initializer uses it; members are initialized in the order of
  // declaration. Neither is static, so each test damages a floppy of its own.
  scratch_folder folder_;
  std::string image_ = folder_.file("damaged.img");
};

// SUB, DEEP and EMPTY each come out once. The second DEEP and the entries that loop or cross are
// left out, and EMPTY still stands in its own place under the root although SUB holds an entry
// that leads to it.
TEST_F(damaged_image, the_tree_walk_enters_every_folder_once_and_ends) {
  const program_result result = run_on_image(image_, {"-t", "A:\\"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(output_lines(result.output),
            (lines{"", " A:", "   A:\\SUB", "      A:\\SUB\\DEEP", "   A:\\EMPTY"}));
}

TEST_F(damaged_image, odd_names_keep_the_listing_in_its_rows) {
  const program_result result = run_on_image(image_, {"-p", "A:"});
  EXPECT_EQ(result.exit_code, 0);
  // A backslash and a line break become "_"; other control bytes pass as they are.
  std::vector<std::string> names;
  for (const listed& l : read_listing(result.output).entries) names.push_back(l.name);
  // CROSS.TXT and "X_.." are shown in the listing although the tree leaves them out: the listing
  // gives every slot of the root, in slot order.
  EXPECT_EQ(names, (std::vector<std::string>{"SUB", "EMPTY", "CROSS.TXT", "X_..", "A_B.TXT",
                                             "C\x01\x1b.TXT"}));
  // LOOP.TXT is marked as a folder but leads back to SUB, and a path through it is expected to
  // find nothing.
  EXPECT_EQ(run_on_image(image_, {"A:\\SUB\\DEEP\\LOOP.TXT\\"}).output, "\nNo files found.\n");
}

TEST(fat_image_program, an_image_that_holds_no_fat_volume_is_an_invalid_drive) {
  scratch_folder folder;
  const std::string floppy = folder.file("floppy.img");
  testing::make_fat_image(floppy, 1440);
  const auto bytes_of = [](std::size_t count, std::uint8_t fill) {
    return std::vector<std::uint8_t>(count, fill);
  };
  // Copies the good floppy's bytes and applies one change, so that a case can fail for no other
  // reason than that change.
  const auto floppy_with = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
    std::vector<std::uint8_t> bytes = testing::read_whole_file(floppy);
    change(bytes);
    return bytes;
  };
  std::vector<std::uint8_t> noise(65536);
  std::uint32_t state = 12345;
  for (auto& b : noise) b = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 16);
  // In the boot sector, bytes 11 and 12 are the sector size, 13 the sectors per cluster, which
  // must be a power of two, and 16 the number of FATs. The cut at 4096 bytes keeps a valid boot
  // sector that describes far more than the file holds.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"a sector of zeros", bytes_of(512, 0)},
      {"text", bytes_of(4096, 'x')},
      {"noise", noise},
      {"bytes per sector 0", floppy_with([](auto& b) { b[11] = b[12] = 0; })},
      {"sectors per cluster 3", floppy_with([](auto& b) { b[13] = 3; })},
      {"no FAT", floppy_with([](auto& b) { b[16] = 0; })},
      {"cut after the boot sector", floppy_with([](auto& b) { b.resize(4096); })},
  };
  for (const auto& c : cases) {
    const std::string image = folder.file("bad.img");
    // The same file is used for every case, and truncation keeps the end of a longer one, such as
    // the noise, from remaining behind a shorter one. The temporary stream is closed before the
    // program runs.
    std::ofstream(image, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    const program_result listed = run_on_image(image, {"A:"});
    EXPECT_EQ(listed.exit_code, 2) << c.name;
    EXPECT_EQ(listed.output, "\nNo files found.\n") << c.name;
    // One line, the drive's own: the image and why it gives no drive.
    EXPECT_EQ(listed.errors, "vux: A: " + image + ": it holds no FAT volume\n") << c.name;
    const program_result tree = run_on_image(image, {"-t", "A:\\"});
    EXPECT_EQ(tree.exit_code, 2) << c.name;
    // With "-t" the same failure has a different text on standard output, while the exit code and
    // the error line stay the same.
    EXPECT_EQ(tree.output, "\nNo such directory found.\n") << c.name;
    EXPECT_EQ(tree.errors, "vux: A: " + image + ": it holds no FAT volume\n") << c.name;
  }
  // Opening a FIFO to read normally waits for a writer, and there is none here; the program has to
  // give up on it without waiting.
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(run_on_image(fifo, {"A:"}).output, "\nNo files found.\n") << "a FIFO";
}

}  // namespace
}  // namespace vux

namespace vux {
namespace {

TEST(fat_image_program, a_dos_1_floppy_without_a_parameter_block_lists_as_it_did_with_one) {
  // DOS 1.x wrote no parameter block: these floppies are made with one, which is then
  // zeroed with the boot sector's signature, so that only the size and the media byte of the
  // FAT are left to tell their geometry.
  const struct {
    // Heads x sectors x 40 tracks x 512 bytes: one head with 8 or 9 sectors gives 160 or 180 KB,
    // and two give 320 or 360. Each size therefore stands for one geometry.
    int kilobytes;
    const char* options;
  } floppies[] = {{160, "-g 1/8 -M 0xFE -s 1 -r 64 -f 2 -R 1"},
                  {180, "-g 1/9 -M 0xFC -s 1 -r 64 -f 2 -R 1"},
                  {320, "-g 2/8 -M 0xFF -s 2 -r 112 -f 2 -R 1"},
                  {360, ""}};
  for (const auto& f : floppies) {
    // A folder for each floppy, removed with its image at the end of the round.
    scratch_folder folder;
    const std::string image = folder.file("dos1.img");
    testing::make_fat_image(image, f.kilobytes, f.options);
    run_tool("mmd -i " + shell_quote(image) + " ::SUB && mcopy -i " + shell_quote(image) +
             " /etc/hostname ::SUB/HOST.TXT && mcopy -i " + shell_quote(image) +
             " /etc/hostname ::ROOT.TXT");
    // What the program prints while the parameter block is still there; the same two runs are
    // repeated without it and must match to the byte.
    std::vector<std::string> before;
    for (const char* path : {"A:", "A:\\SUB\\"})
      before.push_back(run_on_image(image, {"-p", "-aN", path}).output);
    // Zeroes bytes 3 to 61, which takes in the whole parameter block, and leaves the jump before
    // it and the boot code after it.
    testing::write_bytes(image, 3, std::vector<std::uint8_t>(59, 0));
    // The last two bytes of the boot sector are its 55 AA signature.
    testing::write_bytes(image, 510, {0, 0});
    std::size_t i = 0;
    for (const char* path : {"A:", "A:\\SUB\\"}) {
      const program_result after = run_on_image(image, {"-p", "-aN", path});
      EXPECT_EQ(after.errors, "") << f.kilobytes;
      EXPECT_EQ(after.output, before[i++]) << f.kilobytes << " " << path;
    }
    // A size that names no DOS floppy, or a FAT that does not start as one.
    testing::write_bytes(image, 513, {0x00});
    // The FAT starts at byte 512 with the media byte, and 0xFF follows it in a good FAT12. With 0
    // there the size alone is not enough, and the image must be refused.
    EXPECT_EQ(run_on_image(image, {"A:"}).errors, "vux: A: " + image + ": it holds no FAT volume\n")
        << f.kilobytes;
  }
}

}  // namespace
}  // namespace vux
