// Image drives through the DOS file services, over real images made by mkfs.fat and mtools.
#include "disk/fat/fat_drive.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "disk/images/image_drive.h"
#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "support/drive_walk.h"
#include "support/fat_images.h"

namespace vux {
namespace {

using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// The low six attribute bits: read-only, hidden, system, volume label, directory and archive. A
// search with this mask leaves no entry out for its attributes.
constexpr std::uint8_t every_attribute = 0x3f;

// Runs one whole search and gives the names in the order the drive delivers them. The same record
// goes from find_first to each find_next, which fills it anew, so a name is copied out before the
// next call. A find_first that fails gives just an empty list.
std::vector<std::string> names_found(dos_files& files, std::string_view path, std::uint8_t mask) {
  std::vector<std::string> names;
  find_record record;
  for (bool more = files.find_first(path, mask, record); more; more = files.find_next(record)) {
    names.emplace_back(record.entry.name_view());
  }
  return names;
}

// The sample floppy, with a folder of a long name besides, mapped as A:.
class sample_floppy_drive : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test; the tests share the image and only read it. The
  // order matters: the host file and the long-named folder must both exist before mcopy puts the
  // one into the other.
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    image_ = folder_->file("floppy.img");
    testing::make_fat_image(image_, 1440);
    testing::fill_sample_volume(*folder_, image_);
    // The spaces at both ends let this stand between a tool's name and its arguments.
    const std::string i = " -i " + shell_quote(image_) + " ";
    testing::make_host_file(folder_->file("FILE.TXT"), 10, "2020-01-01 00:00:00");
    run_tool("mmd" + i + shell_quote("::Long folder name"));
    run_tool("mcopy" + i + shell_quote(folder_->file("FILE.TXT")) + " " +
             shell_quote("::Long folder name/FILE.TXT"));
  }
  static void TearDownTestSuite() { delete folder_; }

  // Static, because the suite's set-up runs while no fixture object exists.
  static scratch_folder* folder_;
  static std::string image_;
  // Made anew for each test, after the set-up has filled image_, so the folders that one test
  // looked up are not already known to the next.
  drive_files files_{
      std::make_unique<drive_table>(drive_settings{{{'A', image_}}, {}}, open_image_drive)};
};

scratch_folder* sample_floppy_drive::folder_ = nullptr;
std::string sample_floppy_drive::image_;

TEST_F(sample_floppy_drive, folders_are_found_by_their_short_or_long_names_in_any_case) {
  using names = std::vector<std::string>;
  // The expected lists are in stored order, with "." and ".." first. A ".." inside a path steps
  // back up: SUB, DEEP, ".." ends in SUB, which holds DEEP. The failing paths take a file or the
  // volume label for a folder, name a missing folder at the first or second level, or pass through
  // a file on the way.
  const struct {
    const char* path;
    std::optional<names> expected;  // nothing: find first fails
  } cases[] = {
      {"A:\\SUB\\*.*", names{".", "..", "DEEP"}},
      {"a:\\sub\\dEEp\\*.*", names{".", "..", "INNER.C"}},
      {"A:\\SUB\\DEEP\\..\\*.*", names{".", "..", "DEEP"}},
      {"A:SUB\\*.*", names{".", "..", "DEEP"}},  // A:'s current directory is its root
      {"A:\\EMPTY\\*.*", names{".", ".."}},
      {"A:\\LONGFO~1\\*.*", names{".", "..", "FILE.TXT"}},
      {"A:\\Long folder name\\*.*", names{".", "..", "FILE.TXT"}},  // by the long name too
      {"A:\\long FOLDER name\\*.*", names{".", "..", "FILE.TXT"}},
      {"A:\\LONGFI~1.TXT\\*.*", std::nullopt},  // a file's long name leads nowhere either
      {"A:\\HELLO.TXT\\*.*", std::nullopt},
      {"A:\\VUXDISK\\*.*", std::nullopt},
      {"A:\\NOPE\\*.*", std::nullopt},
      {"A:\\SUB\\NOPE\\*.*", std::nullopt},
      {"A:\\HELLO.TXT\\DEEP\\*.*", std::nullopt},
  };
  for (const auto& c : cases) {
    find_record record;
    // Asked apart from names_found, whose empty list would not tell that the search itself failed.
    const bool found = files_.find_first(c.path, every_attribute, record);
    EXPECT_EQ(found, c.expected.has_value()) << c.path;
    if (c.expected) {
      EXPECT_EQ(names_found(files_, c.path, every_attribute), *c.expected) << c.path;
    }
  }
}

// Hidden, system, directory and label entries are found only when the mask has their bit, and they
// come in addition to the ordinary files. Read-only and archive bits keep nothing out:
// READONLY.DAT is found even with mask 0.
TEST_F(sample_floppy_drive, the_mask_admits_hidden_system_folders_and_the_label_by_their_bits) {
  using names = std::set<std::string>;
  const names ordinary{"HELLO.TXT",    "LONGFI~1.TXT", "BIG.BIN",
                       "READONLY.DAT", "PLAIN.DAT",    "NOEXT"};
  // Takes its set by value, so each case adds the ordinary names to a copy of its own.
  const auto with = [&ordinary](names more) {
    more.insert(ordinary.begin(), ordinary.end());
    return more;
  };
  const struct {
    const char* name;
    std::uint8_t mask;
    names expected;
  } cases[] = {
      {"none", 0, ordinary},
      {"read-only and archive change nothing", attr_read_only | attr_archive, ordinary},
      {"hidden", attr_hidden, with({"HIDDEN.DAT"})},
      {"system", attr_system, with({"SYSTEM.DAT"})},
      {"directory", attr_directory, with({"SUB", "EMPTY", "LONGFO~1"})},
      {"label", attr_volume_label, with({"VUXDISK"})},
      {"every bit", every_attribute,
       with({"HIDDEN.DAT", "SYSTEM.DAT", "SUB", "EMPTY", "LONGFO~1", "VUXDISK"})},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found = names_found(files_, "A:\\*.*", c.mask);
    // Compared as sets, since this test is about which entries are admitted and not about their
    // order.
    EXPECT_EQ(names(found.begin(), found.end()), c.expected) << c.name;
  }
}

TEST(fat_drive, a_tree_walk_reads_each_directory_once_to_find_its_folders) {
  scratch_folder folder;
  const std::string image = folder.file("tree.img");
  testing::make_fat_image(image, 1440);
  std::string made;
  // Makes 4 A folders, 16 B folders and 64 C folders, 84 in all. Each parent is listed before its
  // children, because the single mmd run below creates them in that order.
  for (int a = 0; a < 4; ++a) {
    const std::string top = "::A" + std::to_string(a);
    made += " " + top;
    for (int b = 0; b < 4; ++b) {
      const std::string middle = top + "/B" + std::to_string(b);
      made += " " + middle;
      for (int c = 0; c < 4; ++c) made += " " + middle + "/C" + std::to_string(c);
    }
  }
  run_tool("mmd -i " + shell_quote(image) + made);
  auto volume = testing::open_fat_volume(image);
  ASSERT_TRUE(volume);
  auto drive = std::make_unique<fat_drive>(std::move(volume));
  std::vector<std::string> path;
  // The root counts as a folder too, which makes 85. The 64 C folders are listed but hold no
  // subfolder to look up, so they add nothing to directory_reads().
  EXPECT_EQ(testing::walk_drive_tree(*drive, path), 1 + 4 + 16 + 64);
  // The root, the A folders and the B folders hold the folders looked up.
  EXPECT_EQ(drive->directory_reads(), 1 + 4 + 16);
  // The counter runs on over the drive's life, so an unchanged 21 means that the second walk found
  // each folder among the nodes already kept.
  EXPECT_EQ(testing::walk_drive_tree(*drive, path), 1 + 4 + 16 + 64);
  EXPECT_EQ(drive->directory_reads(), 1 + 4 + 16) << "a second walk reads nothing again";
}

TEST_F(sample_floppy_drive, find_records_tell_the_long_names_that_mtools_wrote) {
  std::map<std::string, std::string> long_names;
  find_record record;
  for (bool more = files_.find_first("A:\\*.*", every_attribute, record); more;
       more = files_.find_next(record)) {
    // Both names are copied, as the next find_next reuses the record.
    long_names[std::string(record.entry.name_view())] = std::string(record.long_name());
  }
  EXPECT_EQ(long_names["LONGFI~1.TXT"], "Long file name.txt");
  EXPECT_EQ(long_names["LONGFO~1"], "Long folder name");
  EXPECT_EQ(long_names["HELLO.TXT"], "") << "an 8.3 name mtools stores without slots";
  EXPECT_EQ(long_names["VUXDISK"], "") << "the label";
  // The first entry of SUB is ".", so the record holds it right after find_first. The record was
  // last used in the root, and no long name from there may remain in it.
  ASSERT_TRUE(files_.find_first("A:\\SUB\\*.*", every_attribute, record));
  EXPECT_EQ(record.long_name(), "") << ".";
}

}  // namespace
}  // namespace vux
