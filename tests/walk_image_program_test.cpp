// The built program's walk across folders (-r) on disk images: a FAT image against mtools'
// own walk (mdir -/), a CD-ROM image against isoinfo -l, and damaged images whose folders loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/output_lines.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::listed;
using testing::output_lines;
using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// One block of a listing across folders, read back.
struct block {
  std::string folder;  // as its header names it: "A:\SUB"
  // In reading order: the whole left column of the block, then the right one.
  std::vector<listed> entries;
  unsigned long long bytes = 0;
  int count = 0;
};

// The blocks of `output`, each entry read from its 38-column text, the left column first.
std::vector<block> read_blocks(const std::string& output) {
  std::vector<block> blocks;
  std::vector<std::string> left;
  std::vector<std::string> right;
  for (const std::string& line : output_lines(output)) {
    if (line.rfind(" Directory of ", 0) == 0) {
      // The prefix is 14 characters long, so " Directory of A:\SUB" gives "A:\SUB". The figures
      // stay 0 until the block's totals line is read.
      blocks.push_back({line.substr(14), {}, 0, 0});
      continue;
    }
    if (blocks.empty() || line.empty()) continue;
    if (line.find(" Bytes in ") != std::string::npos) {
      // The grand total also holds " Bytes in "; without this skip it would overwrite the figures
      // of the last folder's block.
      if (line.find("Bytes Free") != std::string::npos) continue;
      std::istringstream figures(line);
      std::string word;
      // A line that begins "5000 Bytes in 3" gives bytes 5000 and count 3, the two words between
      // them read and dropped.
      figures >> blocks.back().bytes >> word >> word >> blocks.back().count;
      // Cells are held back until the totals line because a listing runs down the left column
      // before the right; adding them row by row would interleave the two halves and break
      // comparisons that depend on order.
      for (const auto* column : {&left, &right}) {
        for (const std::string& cell : *column) {
          blocks.back().entries.push_back(testing::read_entry_text(cell));
        }
      }
      left.clear();
      right.clear();
      continue;
    }
    left.push_back(line.substr(0, 38));
    // The right cell starts at column 41, past the 38 of the left one and a three-column gap; a
    // row of 41 characters or fewer has a left cell alone.
    if (line.size() > 41) right.push_back(line.substr(41, 38));
  }
  return blocks;
}

// Maps a drive to `image` through the environment variable `variable`, and unsets VUXVIEW so that
// a value in the tester's own environment cannot reach the program.
program_result run_on(const std::string& variable, const std::string& image,
                      std::vector<std::string> args) {
  program_call call;
  call.args = std::move(args);
  call.env[variable] = image;
  call.unset_env = {"VUXVIEW"};
  return run_vux_program(call);
}

// The folders mdir -/ walks, in its order, as "/SUB/DEEP", with the figures it gives each.
struct mdir_folder {
  std::string path;
  int count = 0;
  unsigned long long bytes = 0;
};

// Relies on mdir printing a folder's header before its figures: a header opens an element, and the
// figures line that follows fills it. A folder that already has a nonzero count takes no more
// figures, which keeps a closing total for the whole walk out of the last folder.
std::vector<mdir_folder> mdir_walk(const std::string& image) {
  std::vector<mdir_folder> folders;
  const std::string text = run_tool("mdir -/ -a -i " + shell_quote(image) + " ::/");
  for (const std::string& line : output_lines(text)) {
    if (line.rfind("Directory for ::", 0) == 0) {
      folders.push_back({line.substr(16), 0, 0});
    } else if (!folders.empty() && line.find(" files ") != std::string::npos &&
               line.find(" bytes") != std::string::npos && folders.back().count == 0) {
      std::string digits;
      std::istringstream words(line);
      words >> folders.back().count;
      // The byte figure may be split into groups, so the digits after " files " are joined: "12
      // 345 bytes" becomes 12345.
      for (const char c : line.substr(line.find(" files ") + 7)) {
        if (c >= '0' && c <= '9') digits += c;
      }
      folders.back().bytes = std::stoull(digits);
    }
  }
  return folders;
}

// "A:" and "/SUB/DEEP" give "A:\SUB\DEEP"; the root "/" gives "A:\", the one result that ends in a
// backslash.
std::string as_dos_folder(const std::string& drive, const std::string& mdir_path) {
  std::string folder = drive + mdir_path;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return folder;
}

TEST(walk_image_program, a_fat_image_walks_as_mdir_walks_it) {
  scratch_folder folder;
  const std::string image = folder.file("walk.img");
  testing::make_fat_image(image, 1440);
  testing::fill_sample_volume(folder, image);
  // Needs the sample volume in place first: DEEPER goes below its SUB\DEEP, and mmd does not
  // create missing parents.
  run_tool("mmd -i " + shell_quote(image) + " ::/SUB/DEEP/DEEPER ::/OTHER");
  testing::make_host_file(folder.file("last.dat"), 5000, "2001-02-03 04:05");
  run_tool("mcopy -m -i " + shell_quote(image) + " " + shell_quote(folder.file("last.dat")) +
           " ::/SUB/DEEP/DEEPER/LAST.DAT");
  // Every entry, hidden and system folders entered, in slot order as mdir walks.
  const program_result result =
      run_on("VUX_DRIVE_A", image, {"-r", "-p", "-aN", "-l1000000", "A:"});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::vector<block> blocks = read_blocks(result.output);
  const std::vector<mdir_folder> walked = mdir_walk(image);
  // Fatal on a mismatch, because the loop below pairs blocks and folders by index. The pairing
  // also checks that both walks visit folders in the same order.
  ASSERT_EQ(blocks.size(), walked.size()) << result.output;
  ASSERT_GE(walked.size(), 5u);
  int count = 0;
  unsigned long long bytes = 0;
  for (std::size_t i = 0; i < walked.size(); ++i) {
    SCOPED_TRACE(walked[i].path);
    block& shown = blocks[i];
    EXPECT_EQ(shown.folder, as_dos_folder("A:", walked[i].path == "/" ? "\\" : walked[i].path));
    // The label is an entry of VUX's root, not mdir's.
    if (i == 0) {
      const auto label = std::find_if(shown.entries.begin(), shown.entries.end(),
                                      [](const listed& l) { return l.name == "VUXDISK"; });
      // Must stop the test here, since erasing end() is undefined. Only the count is lowered
      // afterwards, so the label is expected to add nothing to the bytes.
      ASSERT_NE(label, shown.entries.end());
      shown.entries.erase(label);
      --shown.count;
    }
    EXPECT_EQ(shown.entries, testing::as_shown(testing::mdir_listing(image, walked[i].path)));
    EXPECT_EQ(shown.count, walked[i].count);
    EXPECT_EQ(shown.bytes, walked[i].bytes);
    count += shown.count;
    bytes += shown.bytes;
  }
  // The grand total is the line read_blocks skips, so it is read here and checked against the sums
  // of the blocks.
  const std::string last = output_lines(result.output).back();
  std::istringstream totals(last);
  unsigned long long total_bytes = 0;
  int total_count = 0;
  std::string word;
  totals >> total_bytes >> word >> word >> total_count;
  EXPECT_EQ(total_bytes, bytes);
  // The label was taken out of the root's count above, but the program's total still includes it.
  EXPECT_EQ(total_count, count + 1) << "and the label";
  // The leading space keeps the figure from matching the tail of a longer number.
  EXPECT_NE(last.find(" " + std::to_string(testing::mdir_free_bytes(image)) + " Bytes Free"),
            std::string::npos)
      << last;
  // Bare paths name every entry mdir names, below each folder.
  const program_result bare = run_on("VUX_DRIVE_A", image, {"-r", "-b", "-p", "-aN", "A:"});
  // Sets compare which paths appear, not their order or how often.
  std::set<std::string> paths;
  for (const std::string& line : output_lines(bare.output)) paths.insert(line);
  std::set<std::string> expected;
  for (const mdir_folder& walked_folder : walked) {
    for (const listed& entry : testing::mdir_listing(image, walked_folder.path)) {
      if (entry.name == "." || entry.name == "..") continue;
      std::string path = as_dos_folder("A:", walked_folder.path);
      // The root already ends in a backslash; a second one would make "A:\\NAME".
      if (path.back() != '\\') path += '\\';
      expected.insert(path + entry.name);
    }
  }
  expected.insert("A:\\VUXDISK");
  EXPECT_EQ(paths, expected);
}

// isoinfo -l: each folder's listing with its path, "." and ".." first, names with their
// version.
std::map<std::string, std::set<std::string>> isoinfo_walk(const std::string& image) {
  std::map<std::string, std::set<std::string>> folders;
  std::string at;
  for (const std::string& line : output_lines(run_tool("isoinfo -l -i " + shell_quote(image)))) {
    if (line.rfind("Directory listing of ", 0) == 0) {
      at = line.substr(21);
      // Creates the entry even if nothing follows, so a folder holding only "." and ".." still
      // takes part in the comparison.
      folders[at];
      continue;
    }
    const std::size_t bracket = line.find("]  ");
    if (at.empty() || bracket == std::string::npos) continue;
    std::string name = line.substr(bracket + 3);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "." || name == "..") continue;
    // The version goes before the dot: "E.;1" becomes "E." and then "E". In the other order the
    // dot would not be last and would stay.
    if (const std::size_t version = name.find(';'); version != std::string::npos) {
      name.resize(version);
    }
    // A name without an extension is stored with its dot, which DOS does not show.
    if (!name.empty() && name.back() == '.') name.pop_back();
    std::istringstream fields(line);
    std::string word;
    long long size = 0;
    // The size is the fifth word of the line, after the mode and three numbers, so the last word
    // read is the one kept.
    for (int i = 0; i < 5; ++i) fields >> word;
    size = std::stoll(word);
    folders[at].insert(name + (line[0] == 'd' ? " <DIR>" : " " + std::to_string(size)));
  }
  return folders;
}

TEST(walk_image_program, a_cd_image_walks_as_isoinfo_lists_it) {
  scratch_folder folder;
  const std::string tree = folder.file("tree");
  run_tool("mkdir -p " + shell_quote(tree + "/SUB/DEEP/DEEPER") + " " +
           shell_quote(tree + "/OTHER"));
  for (const char* file :
       {"A.TXT", "SUB/B.DAT", "SUB/DEEP/C.C", "SUB/DEEP/DEEPER/D.H", "OTHER/E"}) {
    // The size is 100 times the path's length, 500 for A.TXT and 1900 for D.H. All five differ, so
    // a file listed in the wrong folder or with another's size shows up.
    testing::make_host_file(tree + "/" + file, std::string(file).size() * 100, "2020-05-06");
  }
  const std::string image = folder.file("walk.iso");
  run_tool("genisoimage -quiet -o " + shell_quote(image) + " " + shell_quote(tree));
  const program_result result = run_on("VUX_DRIVE_E", image, {"-r", "-l1000000", "E:"});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::map<std::string, std::set<std::string>> shown;
  for (const block& b : read_blocks(result.output)) {
    // Brings "E:\SUB" to isoinfo's form "/SUB/": the drive is cut off, the slashes turned and a
    // closing one added, except for the root, which has it.
    std::string path = b.folder.substr(2);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.back() != '/') path += '/';
    auto& names = shown[path];
    for (const listed& entry : b.entries) {
      if (entry.name == "." || entry.name == "..") continue;
      // A negative size marks a folder; it is written as " <DIR>" to match the text isoinfo_walk
      // builds.
      names.insert(entry.name + (entry.size < 0 ? " <DIR>" : " " + std::to_string(entry.size)));
    }
  }
  EXPECT_EQ(shown, isoinfo_walk(image));
}

// Directories whose entries lead back up the tree, or to a folder reached before: the walk
// ends, and lists no folder twice.
TEST(walk_image_program, folders_that_loop_on_a_damaged_image_are_listed_once) {
  scratch_folder folder;
  const std::string image = folder.file("loop.img");
  testing::make_fat_image(image, 1440);
  run_tool("mmd -i " + shell_quote(image) + " ::/SUB ::/SUB/DEEP ::/OTHER ::/OTHER/TWIN");
  const auto cluster_of = [&](const std::string& stored) {
    // A FAT directory entry is 32 bytes, with the low 16 bits of its first cluster at offset 26,
    // low byte first. Names are looked up as stored: 11 characters, padded with spaces, without a
    // dot.
    const std::vector<std::uint8_t> slot =
        testing::read_bytes(image, testing::slot_offset(image, stored), 32);
    return static_cast<std::uint64_t>(slot[26] | slot[27] << 8);
  };
  const std::uint64_t sub = cluster_of("SUB        ");
  // DEEP leads back to SUB, and TWIN to SUB's DEEP's parent, a second way.
  testing::write_le(image, testing::slot_offset(image, "DEEP       ") + 26, sub, 2);
  testing::write_le(image, testing::slot_offset(image, "TWIN       ") + 26, sub, 2);
  const program_result result = run_on("VUX_DRIVE_A", image, {"-r", "-p", "-l1000000", "A:"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> folders;
  for (const block& b : read_blocks(result.output)) folders.push_back(b.folder);
  // DEEP and TWIN now start at SUB's cluster, which is listed already, so neither gets a block of
  // its own. The empty error text below shows that they are passed over without a message.
  EXPECT_EQ(folders, (std::vector<std::string>{"A:\\", "A:\\SUB", "A:\\OTHER"}));
  EXPECT_EQ(result.errors, "");
}

}  // namespace
}  // namespace vux
