// The built program over CD-ROM images made by xorriso and genisoimage from a tree of host
// files, checked entry by entry against isoinfo's listing of each image and the dates the
// host files were given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "disk/images/image_drive.h"
#include "platform/folder_path.h"
#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::listed;
using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

using lines = std::vector<std::string>;

// Half an hour off the hour, so that a date shown in UTC or with the offset the wrong way
// round cannot pass.
constexpr const char* zone = "Asia/Kolkata";

// Every run through here has the image on E: and the fixed zone, which the expected dates rely on.
program_result run_on(const std::string& image, std::vector<std::string> args) {
  return testing::run_vux_on_drive('E', image, std::move(args), zone);
}

// What isoinfo lists of each directory of an image: the path ("/", "/SUB/") to its records,
// by their stored names, with their sizes (-1 for a directory).
using iso_listing = std::map<std::string, std::vector<std::pair<std::string, long long>>>;

// Reads isoinfo's text line by line: a heading sets the current directory, and the record lines
// after it are filed under that path in the order they come.
iso_listing isoinfo_listing(const std::string& image) {
  iso_listing result;
  std::istringstream text(run_tool("isoinfo -l -i " + shell_quote(image)));
  std::string line, directory;
  while (std::getline(text, line)) {
    if (line.starts_with("Directory listing of ")) {
      // The heading's fixed words and blanks are 21 characters long; the path follows.
      directory = line.substr(21);
      while (!directory.empty() && directory.back() == ' ') directory.pop_back();
      continue;
    }
    // Record lines open with a mode string, d for a directory or - for a file. Blank lines and
    // other text fall out here.
    if (line.size() < 40 || (line[0] != 'd' && line[0] != '-')) continue;
    std::istringstream fields(line);
    std::string mode, links, uid, gid;
    long long size = 0;
    fields >> mode >> links >> uid >> gid >> size;
    // The name follows the bracketed extent, so it is cut from there to the end of the line and
    // not read as a field, which would stop at a blank.
    const std::size_t bracket = line.find("]  ");
    std::string name = line.substr(bracket + 3);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    result[directory].emplace_back(name, mode[0] == 'd' ? -1 : size);
  }
  return result;
}

// A stored name as DOS sees it.
std::string dos_name(std::string stored) {
  // Cuts the version: README.TXT;1 becomes README.TXT. With no semicolon find gives npos and the
  // whole name stays.
  stored = stored.substr(0, stored.find(';'));
  // A name without an extension may be stored with its dot, so NAME.;1 ends up as NAME.
  if (!stored.empty() && stored.back() == '.') stored.pop_back();
  return stored;
}

// A host file to create: its path below the tree, and its length in bytes.
struct source_file {
  const char* path;
  std::size_t size;
};

const source_file source_files[] = {
    {"readme.txt", 6}, {"A very long file name.text", 1000},   {"Long folder name/file.txt", 10},
    {"secret.dat", 3}, {"sub/deeper/d3/d4/d5/d6/inner.c", 77},  // as deep as ISO 9660 allows
};

class iso_images : public ::testing::Test {
 protected:
  // Builds the tree and the four images once for the whole suite. The tests share them, so a test
  // that needs a changed image must work on a copy.
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    const std::string tree = folder_->file("tree");
    for (const source_file& f : source_files) {
      const std::filesystem::path path = std::filesystem::path(tree) / f.path;
      std::filesystem::create_directories(path.parent_path());
      testing::make_host_file(path.string(), f.size, "2021-03-04 05:06:07");
    }
    // One file gets a date of its own, so a listing that gave every entry the same date would
    // fail.
    run_tool("touch -d '2020-05-06 07:08:09' " + shell_quote(tree + "/readme.txt"));
    // Directories are dated last, because creating a file in a directory sets that directory's
    // time anew.
    run_tool("find " + shell_quote(tree) + " -type d -exec touch -d '2021-03-04 05:06:07' {} +");
    const auto make = [&](const std::string& name, const std::string& command) {
      const std::string image = folder_->file(name);
      run_tool(command + " -o " + shell_quote(image) + " " + shell_quote(tree));
      (*images_)[name] = image;
    };
    // Must exist before the first call of `make`, which stores each path in it.
    images_ = new std::map<std::string, std::string>;
    // The four images differ in where names come from: Rock Ridge and Joliet together, plain 8.3
    // names with one hidden file, longer level 2 names that need aliases, and Joliet alone.
    make("rr_joliet.iso", "xorriso -as mkisofs -quiet -R -J -V 'VUX DISC'");
    make("level1.iso", "genisoimage -quiet -hidden secret.dat -V LEVEL1");
    make("level2.iso", "genisoimage -quiet -iso-level 2");
    make("joliet.iso", "genisoimage -quiet -J");
  }
  static void TearDownTestSuite() {
    delete images_;
    delete folder_;
  }

  // Throws on a name that was not built, where operator[] would add an empty path.
  static std::string image(const std::string& name) { return images_->at(name); }

  static scratch_folder* folder_;
  static std::map<std::string, std::string>* images_;
};

scratch_folder* iso_images::folder_ = nullptr;
std::map<std::string, std::string>* iso_images::images_ = nullptr;

// The entries isoinfo lists in `directory`, as the listing shows them: "." and ".." below
// the root only, and every date the one the tree was given, in the zone of the run.
std::vector<listed> expected_entries(const iso_listing& reference, const std::string& directory,
                                     const std::map<std::string, std::string>& aliases) {
  std::vector<listed> out;
  // Keeps isoinfo's order, and the result is compared as a sequence, so a listing in another order
  // fails.
  for (const auto& [stored, size] : reference.at(directory)) {
    // The dot entries bypass dos_name, which would take their last dot and turn ".." into ".".
    std::string name = stored == "." || stored == ".." ? stored : dos_name(stored);
    if ((name == "." || name == "..") && directory == "/") continue;
    if (const auto alias = aliases.find(name); alias != aliases.end()) name = alias->second;
    listed l{name, size, 21, 3, 4, 10, 36};  // 05:06 UTC is 10:36 in Kolkata
    // The file with its own date: 07:08 UTC is 12:38 in Kolkata.
    if (name == "README.TXT") l = {name, size, 20, 5, 6, 12, 38};
    out.push_back(l);
  }
  return out;
}

TEST_F(iso_images, every_directory_lists_what_isoinfo_lists_with_dates_in_local_time) {
  const std::map<std::string, std::string> no_aliases;
  // Only level2.iso stores names too long for 8.3. Their aliases keep six characters, add ~1 and
  // cut the extension to three: TEXT becomes TEX.
  const std::map<std::string, std::string> level2_aliases{
      {"A_VERY_LONG_FILE_NAME.TEXT", "A_VERY~1.TEX"}, {"LONG_FOLDER_NAME", "LONG_F~1"}};
  const struct {
    const char* image;
    const std::map<std::string, std::string>& aliases;
  } cases[] = {{"rr_joliet.iso", no_aliases},
               {"level1.iso", no_aliases},
               {"level2.iso", level2_aliases},
               {"joliet.iso", no_aliases}};
  for (const auto& c : cases) {
    const iso_listing reference = isoinfo_listing(image(c.image));
    // The root, the long-named folder, and the chain of six from SUB down to D6. A misread
    // reference with fewer folders would otherwise let the loop pass having checked little.
    ASSERT_EQ(reference.size(), 8u) << c.image << ": eight folders";
    for (const auto& [directory, records] : reference) {
      SCOPED_TRACE(std::string(c.image) + " " + directory);
      // The DOS path of the directory: its aliased names, in backslashes.
      std::string path = "E:\\";
      // isoinfo's paths begin with a slash, so the first part is empty and is skipped:
      // /SUB/DEEPER/ becomes E:\SUB\DEEPER\.
      std::istringstream parts(directory);
      for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        const auto alias = c.aliases.find(part);
        path += (alias == c.aliases.end() ? part : alias->second) + "\\";
      }
      const program_result result = run_on(image(c.image), {"-p", "-l1000000", path});
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.errors, "");
      const testing::listing shown = testing::read_listing(result.output);
      EXPECT_EQ(shown.entries, expected_entries(reference, directory, c.aliases));
      // A CD-ROM has no room to write to, so its free space is given as zero.
      EXPECT_EQ(shown.sums.free_bytes, 0u);
    }
  }
}

TEST_F(iso_images, the_label_hidden_files_read_only_files_and_cluster_usage) {
  const auto names = [](const std::string& output) {
    std::vector<std::string> found;
    for (const listed& l : testing::read_listing(output).entries) found.push_back(l.name);
    return found;
  };
  EXPECT_EQ(names(run_on(image("rr_joliet.iso"), {"-aV", "E:"}).output), lines{"VUX DISC"});
  // Only level1.iso was made with a hidden file, so the same request on rr_joliet.iso below finds
  // nothing.
  EXPECT_EQ(names(run_on(image("level1.iso"), {"-aH", "E:"}).output), lines{"SECRET.DAT"});
  EXPECT_EQ(run_on(image("rr_joliet.iso"), {"-aH", "E:"}).output, "\nNo files found.\n");
  // All three files count as read-only, the hidden one too, while the two folders are left out.
  EXPECT_EQ(names(run_on(image("level1.iso"), {"-aR", "E:"}).output),
            (lines{"A_VERY_L.TEX", "README.TXT", "SECRET.DAT"}));
  // 1000 + 6 + 3 bytes in three clusters of 2048; two folders besides.
  const testing::totals sums =
      testing::read_listing(run_on(image("level1.iso"), {"-aN", "E:"}).output).sums;
  EXPECT_EQ(sums.bytes, 1009u);
  EXPECT_EQ(sums.count, 6);
  // Three clusters are 6144 bytes, which is 6.0 kilobytes of 1024.
  EXPECT_EQ(sums.kilobytes, "6.0");
}

TEST_F(iso_images, the_tree_and_the_browser_of_a_cd_rom) {
  // The output opens with an empty line, and each level is indented three columns more than its
  // parent. Files do not appear.
  const lines deep{"",
                   " E:",
                   "   E:\\LONG_FOL",
                   "   E:\\SUB",
                   "      E:\\SUB\\DEEPER",
                   "         E:\\SUB\\DEEPER\\D3",
                   "            E:\\SUB\\DEEPER\\D3\\D4",
                   "               E:\\SUB\\DEEPER\\D3\\D4\\D5",
                   "                  E:\\SUB\\DEEPER\\D3\\D4\\D5\\D6"};
  EXPECT_EQ(testing::output_lines(run_on(image("rr_joliet.iso"), {"-t", "E:\\"}).output), deep);
  lines aliased = deep;
  // Only the row of the long-named folder differs: level 2 stores its whole name, so DOS sees an
  // alias instead of the 8.3 name.
  aliased[2] = "   E:\\LONG_F~1";
  EXPECT_EQ(testing::output_lines(run_on(image("level2.iso"), {"-t", "E:\\"}).output), aliased);

  // Stands after the checks through pipes, so those still run where there is no tmux.
  SKIP_WITHOUT_TMUX();
  testing::tmux_options o;
  o.env["VUX_DRIVE_E"] = image("level2.iso");
  o.env["VUXVIEW"] = "0";
  testing::tmux_session s(o);
  s.run("vux -t -v 'E:\\'");
  // This is the last row of the tree, so once it shows, the tree is complete and the keys can go
  // out.
  ASSERT_TRUE(s.wait_for("E:\\SUB\\DEEPER\\D3\\D4\\D5\\D6"));
  // One step down from the root row is LONG_F~1, the folder that holds FILE.TXT.
  s.send("Down");
  s.send("Enter");
  ASSERT_TRUE(s.wait_for("FILE     TXT")) << s.dump();
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST_F(iso_images, a_host_path_through_the_image_lists_it_on_the_first_free_letter) {
  // Runs with no image mapped. The drive variables are unset because one inherited from the
  // caller's environment could take A: and move the image to another letter.
  const auto by_path = [](std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.unset_env = {"VUXVIEW", "VUX_DRIVE_A", "VUX_DRIVE_E"};
    return run_vux_program(call);
  };
  const std::string cd = image("rr_joliet.iso");
  // Maps the same image on A: by hand, the letter the path run should pick, so the two outputs can
  // be compared byte for byte, drive letter included.
  const auto on_a = [&cd](std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.env["VUX_DRIVE_A"] = cd;
    call.unset_env = {"VUXVIEW", "VUX_DRIVE_E"};
    return run_vux_program(call).output;
  };
  const struct {
    std::vector<std::string> by_path;
    std::vector<std::string> mapped;
  } cases[] = {
      {{cd + "/"}, {"A:"}},
      {{"-t", cd + "/"}, {"-t", "A:\\"}},
      // Inside, a folder is named by the long name the user sees, or by its 8.3 name.
      {{cd + "/Long folder name/"}, {"A:\\LONG_FOL\\"}},
      {{cd + "/sub/deeper/*.*"}, {"A:\\SUB\\DEEPER\\*.*"}},
      {{cd + "/readme.txt"}, {"A:\\README.TXT"}},
  };
  for (const auto& c : cases) {
    const program_result result = by_path(c.by_path);
    const std::string name = ::testing::PrintToString(c.by_path);
    EXPECT_EQ(result.exit_code, 0) << name << result.errors;
    EXPECT_EQ(result.output, on_a(c.mapped)) << name;
    // Guards against two equal failures: "No files found." after its empty line makes just two
    // lines, so both runs finding nothing would otherwise pass.
    EXPECT_GT(testing::output_lines(result.output).size(), 2u) << name;
  }
  // The slash at the end asks for a folder, but readme.txt is a file. The error repeats the path
  // as it was typed.
  const program_result nowhere = by_path({cd + "/readme.txt/"});
  EXPECT_EQ(nowhere.exit_code, 2);
  EXPECT_EQ(nowhere.errors, "vux: " + cd + "/readme.txt/: path not found\n");
}

// The long name of each entry of `folders` on the image at `path`, by its 8.3 name.
std::map<std::string, std::string> long_names(const std::string& path,
                                              std::vector<std::string> folders) {
  // Asks the drive code directly instead of running the program. An image that does not open, or a
  // folder with no search, gives an empty map, which the callers' comparisons then report.
  std::map<std::string, std::string> found;
  opened<dos_drive> image = open_image_drive(path, std::nullopt);
  if (!image.value) return found;
  auto search = image.value->open_search(join_folder_path(folders), find_detail::full);
  file_entry entry;
  while (search && search->next(entry)) {
    // The long name belongs to the entry that next() has just filled in, so both are copied before
    // the search moves on.
    found[std::string(entry.name_view())] = std::string(search->long_name());
  }
  return found;
}

TEST_F(iso_images, rock_ridge_and_joliet_names_are_the_long_names) {
  using names = std::map<std::string, std::string>;
  // The volume label is among the entries of the root and has no long name; in the subfolder
  // below, neither have the dot entries.
  EXPECT_EQ(long_names(image("rr_joliet.iso"), {}),
            (names{{"VUX DISC", ""},
                   {"README.TXT", "readme.txt"},
                   {"A_VERY_L.TEX", "A very long file name.text"},
                   {"LONG_FOL", "Long folder name"},
                   {"SECRET.DAT", "secret.dat"},
                   {"SUB", "sub"}}));
  EXPECT_EQ(long_names(image("joliet.iso"), {"LONG_FOL"}),
            (names{{".", ""}, {"..", ""}, {"FILE.TXT", "file.txt"}}));
  EXPECT_EQ(long_names(image("joliet.iso"), {}).at("LONG_FOL"), "Long folder name");
  // A folder is found by its long name too, a-z in either case.
  for (const char* name : {"rr_joliet.iso", "joliet.iso"}) {
    EXPECT_EQ(long_names(image(name), {"long FOLDER name"}).count("FILE.TXT"), 1u) << name;
  }
  // This image has neither Rock Ridge nor Joliet names, so the stored name takes the place of the
  // long one.
  EXPECT_EQ(long_names(image("level2.iso"), {}).at("A_VERY~1.TEX"), "A_VERY_LONG_FILE_NAME.TEXT")
      << "the stored name of an alias";
}

// genisoimage gives an empty file the extent of the file after it.
TEST_F(iso_images, files_that_share_an_extent_keep_their_joliet_names) {
  scratch_folder here;
  const std::string tree = here.file("tree");
  std::filesystem::create_directories(tree);
  // Two empty files stand before one with data, so an extent alone cannot tell which long name
  // belongs to which entry.
  for (const source_file& f : {source_file{"empty file.txt", 0},
                               {"another empty.txt", 0},
                               {"next file.txt", 5},
                               {"zlast.txt", 3}}) {
    testing::make_host_file(tree + "/" + f.path, f.size, "2021-03-04 05:06:07");
  }
  const std::string iso = here.file("shared.iso");
  run_tool("genisoimage -quiet -J -o " + shell_quote(iso) + " " + shell_quote(tree));
  const std::string extents = run_tool("isoinfo -l -i " + shell_quote(iso));
  // Finds the record by its name, then goes back to the bracket that opens its extent and returns
  // the text between the two. A name that is not listed gives an empty string.
  const auto extent_of = [&extents](const std::string& stored) {
    const std::size_t name = extents.find("]  " + stored);
    const std::size_t open = extents.rfind('[', name);
    return name == std::string::npos ? std::string() : extents.substr(open, name - open);
  };
  // Checked first, because two names that are both missing would give equal empty strings and
  // satisfy the next assertion.
  ASSERT_NE(extent_of("EMPTY_FI.TXT"), "") << extents;
  // The images must really share an extent, or the names compared below would prove nothing about
  // it.
  ASSERT_EQ(extent_of("EMPTY_FI.TXT"), extent_of("NEXT_FIL.TXT")) << extents;
  EXPECT_EQ(long_names(iso, {}),
            (std::map<std::string, std::string>{{"CDROM", ""},
                                                {"ANOTHER_.TXT", "another empty.txt"},
                                                {"EMPTY_FI.TXT", "empty file.txt"},
                                                {"NEXT_FIL.TXT", "next file.txt"},
                                                {"ZLAST.TXT", "zlast.txt"}}))
      << extents;
}

TEST_F(iso_images, an_image_inside_a_partition_or_a_container_lists_as_the_image_itself) {
  const std::string iso = image("rr_joliet.iso");
  // Counted in sectors of 512 bytes and rounded up, so the partition holds the last bytes of an
  // image of any length.
  const std::uint64_t sectors = (std::filesystem::file_size(iso) + 511) / 512;
  // Partition 1 of an MBR disk holds the image's bytes, from sector 2048 on.
  const std::string disk = folder_->file("cd-in-partition.img");
  // The disk gets its full size before sfdisk runs, with 2048 sectors free on either side of the
  // partition.
  run_tool("truncate -s " + std::to_string((2048 + sectors + 2048) * 512) + " " +
           shell_quote(disk));
  run_tool("printf 'label: dos\\nstart=2048, size=" + std::to_string(sectors) +
           ", type=83\\n' | sfdisk -q --no-reread " + shell_quote(disk));
  // seek counts blocks of 512, so the copy starts where the partition does. Without conv=notrunc
  // dd would cut off the free sectors behind it.
  run_tool("dd if=" + shell_quote(iso) + " of=" + shell_quote(disk) +
           " bs=512 seek=2048 conv=notrunc status=none");
  const std::string disk_qcow = folder_->file("cd-in-partition.qcow2");
  const std::string iso_qcow = folder_->file("cd.qcow2");
  // Converted only now that the disk holds both its partition table and the image.
  run_tool("qemu-img convert -f raw -O qcow2 " + shell_quote(disk) + " " + shell_quote(disk_qcow));
  run_tool("qemu-img convert -f raw -O qcow2 " + shell_quote(iso) + " " + shell_quote(iso_qcow));
  const std::vector<std::vector<std::string>> runs = {
      {"-p", "-aN", "-l1000000", "E:\\"}, {"-n", "-aN", "E:\\LONG_FOL\\"}, {"-t", "E:\\"}};
  for (const auto& args : runs) {
    // The bare image gives the reference. It must succeed, or the wrapped runs would be compared
    // with a failure.
    const program_result itself = run_on(iso, args);
    ASSERT_EQ(itself.exit_code, 0) << args.front();
    // @1 picks the partition, in a raw disk as in a container. The last container holds the CD-ROM
    // image with no partitions, so it takes no number.
    for (const std::string& mapped : {disk + "@1", disk_qcow + "@1", iso_qcow}) {
      const program_result inside = run_on(mapped, args);
      EXPECT_EQ(inside.exit_code, 0) << mapped << " " << args.front();
      EXPECT_EQ(inside.errors, "") << mapped << " " << args.front();
      EXPECT_EQ(inside.output, itself.output) << mapped << " " << args.front();
    }
  }
}

TEST_F(iso_images, a_damaged_image_lists_up_to_the_damage) {
  const std::string damaged = folder_->file("damaged.iso");
  // Puts back a sound copy, so that each kind of damage is tested alone.
  const auto fresh = [&] {
    std::filesystem::copy_file(image("level1.iso"), damaged,
                               std::filesystem::copy_options::overwrite_existing);
  };
  // Where SUB's record lies among the root's.
  const std::vector<std::uint8_t> bytes = testing::read_whole_file(image("level1.iso"));
  // In a directory record the name's length, 3, stands right before the name. Matching it too
  // keeps other places that hold SUB from being taken for the record.
  const std::string record_name = "\x03SUB";
  // Starts at sector 18, behind the volume descriptors, which begin at sector 16.
  const auto at =
      std::search(bytes.begin() + 18 * 2048, bytes.end(), record_name.begin(), record_name.end());
  ASSERT_NE(at, bytes.end());
  // The length byte found is at offset 32 of its record, so the record begins 32 bytes earlier.
  const std::uint64_t sub_record = static_cast<std::uint64_t>(at - bytes.begin()) - 32;

  fresh();
  // The extent is a sector number at offset 2 of the record. This one points some 34 GB into the
  // image, far past its end.
  testing::write_le(damaged, sub_record + 2, 0x00FFFFFF, 4);  // SUB's extent outside the image
  EXPECT_EQ(run_on(damaged, {"E:\\SUB\\"}).output, "\nNo files found.\n");
  EXPECT_EQ(testing::output_lines(run_on(damaged, {"-t", "E:\\"}).output),
            (lines{"", " E:", "   E:\\LONG_FOL"}))
      << "a folder that cannot be entered is not in the tree";
  // SUB's own record is still readable, so the root keeps all five entries.
  EXPECT_EQ(testing::read_listing(run_on(damaged, {"E:"}).output).entries.size(), 5u);

  fresh();
  // The first byte of a record is its length. The fixed part takes 33 bytes, so 20 cannot be true,
  // and the listing ends there with the four entries before SUB.
  testing::write_le(damaged, sub_record, 20, 1);  // a record shorter than its fixed part
  const program_result cut_record = run_on(damaged, {"-p", "E:"});
  EXPECT_EQ(cut_record.exit_code, 0);
  lines before_sub;
  for (const listed& l : testing::read_listing(cut_record.output).entries) {
    before_sub.push_back(l.name);
  }
  EXPECT_EQ(before_sub, (lines{"A_VERY_L.TEX", "LONG_FOL", "README.TXT", "SECRET.DAT"}));

  // Cut before its descriptors, the image is no CD-ROM; cut after them, its root is empty.
  const struct {
    std::uint64_t size;
    bool says_why;
  } cuts[] = {{0, true}, {16 * 2048, true}, {18 * 2048 + 100, false}, {20 * 2048, false}};
  for (const auto& cut : cuts) {
    // Needed before each cut, since resizing an already shortened file to a greater length would
    // fill it with zeros, not with the image.
    fresh();
    std::filesystem::resize_file(damaged, cut.size);
    const program_result result = run_on(damaged, {"-p", "E:"});
    EXPECT_EQ(result.exit_code, cut.says_why ? 2 : 0) << cut.size;  // no drive, or an empty root
    EXPECT_EQ(result.output, "\nNo files found.\n") << cut.size;
    EXPECT_EQ(result.errors.empty(), !cut.says_why) << cut.size << ": " << result.errors;
    EXPECT_EQ(run_on(damaged, {"-t", "E:\\"}).output, "\nNo such directory found.\n") << cut.size;
  }
}

}  // namespace
}  // namespace vux
