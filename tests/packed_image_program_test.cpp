// The built program over images as they are downloaded packed: a FAT image and a CD image
// compressed by gzip, xz, bzip2 and zstd must list as the image itself; a ZIP and a 7z
// archive of a folder are drives of their own, whose names, sizes and dates must be what
// unzip and 7-Zip list; and an image inside an archive opens as the image does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "disk/images/image_drive.h"
#include "support/cd_images.h"
#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// Half an hour off the hour, so that a date shown in UTC cannot pass.
constexpr const char* zone = "Asia/Kolkata";

// Each run maps the image, folder or archive as drive E: and fixes the time zone, so the dates in
// two outputs can be compared as text, and with what the archive tools print under the same TZ.
program_result run_on(const std::string& mapped, std::vector<std::string> args) {
  return testing::run_vux_on_drive('E', mapped, std::move(args), zone);
}

// The page length of 1000000 lines is far past any folder here, so the first run writes its whole
// listing without stopping for a key.
const std::vector<std::vector<std::string>> compared_runs = {{"-p", "-aN", "-l1000000", "E:"},
                                                             {"-t", "E:\\"}};

// Files of the folder that the archives hold, with their sizes.
const std::pair<const char*, std::size_t> archived_files[] = {
    {"readme.txt", 6},
    {"A long file name.text", 1000},
    {".hidden", 3},
    {"locked.dat", 12},
    {"Games/DISK1.IMG", 0},  // the FAT image, put there below
    {"Games/sub/deeper/inner.c", 77},
    {"Games/sub/empty.txt", 0},
};

// The images and archives are built once and shared by all the tests. A test may add files of its
// own to the folder, but must leave disk_, tree_, zip_ and seven_ as they are: later tests compare
// against them.
class packed_images : public ::testing::Test {
 protected:
  // The order matters: the FAT image is filled before it is copied into the tree, and the tree has
  // its final contents, dates and modes before either archive is made from it.
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    disk_ = folder_->file("disk.img");
    testing::make_fat_image(disk_, 1440);
    testing::fill_sample_volume(*folder_, disk_);
    tree_ = folder_->file("tree");
    for (const auto& [name, size] : archived_files) {
      const std::filesystem::path path = std::filesystem::path(tree_) / name;
      std::filesystem::create_directories(path.parent_path());
      testing::make_host_file(path.string(), size, "2021-03-04 05:06:07");
    }
    // The loop above has already made an empty DISK1.IMG, so without overwrite_existing this copy
    // would throw.
    std::filesystem::copy_file(disk_, tree_ + "/Games/DISK1.IMG",
                               std::filesystem::copy_options::overwrite_existing);
    // The copy carries the time it was made, so it gets a fixed date of its own, different from
    // the other files' date.
    run_tool("touch -d '2020-05-06 07:08:09' " + shell_quote(tree_ + "/Games/DISK1.IMG"));
    // Folders are dated after the last file is in place, because creating an entry in a folder
    // changes that folder's modification time.
    run_tool("find " + shell_quote(tree_) + " -type d -exec touch -d '2019-01-02 03:04:05' {} +");
    ::chmod((tree_ + "/locked.dat").c_str(), 0444);
    zip_ = folder_->file("folder.zip");
    seven_ = folder_->file("folder.7z");
    // Packing "." from inside the tree stores paths relative to it, and takes in .hidden, which a
    // shell's * would pass over.
    run_tool("cd " + shell_quote(tree_) + " && zip -q -r " + shell_quote(zip_) + " .");
    run_tool("cd " + shell_quote(tree_) + " && 7zz a -bd -bso0 " + shell_quote(seven_) + " .");
  }
  static void TearDownTestSuite() { delete folder_; }

  // These are static because the suite's set-up is static and the test framework makes a new
  // fixture object for each test.
  static scratch_folder* folder_;
  static std::string disk_, tree_, zip_, seven_;
};

scratch_folder* packed_images::folder_ = nullptr;
std::string packed_images::disk_, packed_images::tree_, packed_images::zip_, packed_images::seven_;

// The unpacked image's own output is the reference for every packed form of it. Each tool writes
// to the same name ending in .packed, so the name gives no hint of the format and each round
// replaces the last one's file.
TEST_F(packed_images, a_compressed_image_lists_as_the_image_itself) {
  const std::string iso = folder_->file("cd.iso");
  run_tool("genisoimage -quiet -R -o " + shell_quote(iso) + " " + shell_quote(tree_));
  for (const std::string& image : {disk_, iso}) {
    std::vector<std::string> expected;
    for (const auto& args : compared_runs) expected.push_back(run_on(image, args).output);
    // The string is put into the command as it stands, so a tool can bring an option with it. With
    // -c each tool writes to standard output and leaves the image where it is.
    for (const char* tool : {"gzip", "xz", "bzip2", "zstd -q"}) {
      const std::string packed = image + ".packed";
      run_tool(std::string(tool) + " -c " + shell_quote(image) + " > " + shell_quote(packed));
      for (std::size_t i = 0; i < compared_runs.size(); ++i) {
        const program_result result = run_on(packed, compared_runs[i]);
        EXPECT_EQ(result.exit_code, 0) << tool << " " << image;
        EXPECT_EQ(result.errors, "") << tool << " " << image;
        EXPECT_EQ(result.output, expected[i]) << tool << " " << image;
      }
    }
  }
}

// What `unzip -l` or `7zz l -slt` says of each item: its path, size (-1 for a folder), and
// its date and time in the zone of the run.
struct archived {
  long long size;
  // Seconds are left out since unzip -l does not print them; times are compared to the minute.
  int year, month, day, hour, minute;
};
using archive_listing = std::map<std::string, archived>;

// Only a line that fills all seven fields is an item, such as "6  2021-03-04 05:06   readme.txt".
// The headings and rules fill none, and the closing total, as in "1234  10 files", stops after
// two.
archive_listing unzip_listing(const std::string& zip) {
  archive_listing out;
  std::istringstream text(run_tool("TZ=" + std::string(zone) + " unzip -l " + shell_quote(zip)));
  std::string line;
  while (std::getline(text, line)) {
    long long size = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char name[512] = {};
    // The last field runs to the end of the line, so names with spaces stay whole, and its limit
    // of 511 leaves room for the terminating zero in name.
    if (std::sscanf(line.c_str(), " %lld %d-%d-%d %d:%d %511[^\n]", &size, &y, &mo, &d, &h, &mi,
                    name) != 7) {
      continue;
    }
    std::string path = name;
    // unzip marks a folder by a slash at the end. It is taken off so that the path has the same
    // form as in the 7-Zip listing.
    const bool folder = path.ends_with('/');
    if (folder) path.pop_back();
    out[path] = {folder ? -1 : size, y, mo, d, h, mi};
  }
  return out;
}

// 7-Zip prints one "Key = value" line for each property. The lines before the row of dashes
// describe the archive itself, with a Path of its own, so nothing is read until that row has
// passed.
archive_listing seven_zip_listing(const std::string& archive) {
  archive_listing out;
  std::istringstream text(
      run_tool("TZ=" + std::string(zone) + " 7zz l -slt " + shell_quote(archive)));
  std::string line, path;
  archived item{};
  bool items = false;
  while (std::getline(text, line)) {
    if (line.starts_with("----------")) items = true;
    if (!items) continue;
    if (line.starts_with("Path = ")) path = line.substr(7);
    if (line.starts_with("Size = ")) item.size = std::stoll(line.substr(7));
    if (line.starts_with("Modified = ")) {
      std::sscanf(line.c_str() + 11, "%d-%d-%d %d:%d", &item.year, &item.month, &item.day,
                  &item.hour, &item.minute);
    }
    // This has to come after the Size line of the same item, whose figure it replaces. The next
    // item's Size line replaces the -1 in turn.
    if (line.starts_with("Attributes = D")) item.size = -1;
    // Block is taken as the end of an item: by then its path, size, date and attributes have been
    // read, and item is reused for the next one.
    if (line.starts_with("Block = ")) out[path] = item;
  }
  return out;
}

// What vux lists in the folder `path` of drive E: ("" for its root), by long name.
archive_listing vux_listing(const std::string& archive, const std::string& path) {
  archive_listing out;
  const program_result result = run_on(archive, {"-n", "-aN", "-l1000000", "E:\\" + path});
  EXPECT_EQ(result.errors, "") << path;
  std::istringstream text(result.output);
  std::string line;
  while (std::getline(text, line)) {
    // An entry fills the first 38 columns and starts with its name; shorter lines and those that
    // start with a blank, such as the totals, are passed over.
    if (line.size() < 38 || line[0] == ' ') continue;
    const testing::listed shown = testing::read_entry_text(line.substr(0, 38));
    // The archive tools do not list these two, so they would count as extra names.
    if (shown.name == "." || shown.name == "..") continue;
    // The long name follows where it is not the 8.3 name itself.
    const std::string name = line.size() > 40 ? line.substr(40) : shown.name;
    // The year comes out the same from two digits or four: 21 and 2021 both give 2021. This holds
    // for the years 2000 to 2099.
    out[name] = {shown.size,  2000 + shown.year % 100, shown.month, shown.day, shown.hour,
                 shown.minute};
  }
  return out;
}

TEST_F(packed_images, an_archive_is_a_drive_of_the_folder_it_holds) {
  const struct {
    std::string archive;
    archive_listing reference;
  } cases[] = {{zip_, unzip_listing(zip_)}, {seven_, seven_zip_listing(seven_)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    // This also catches a parser that no longer understands its tool's output: an empty reference
    // would otherwise leave almost nothing to compare.
    ASSERT_EQ(c.reference.size(), 10u);  // seven files and three folders
    // Each folder's items, as the tool lists them, by the folder's path.
    std::map<std::string, archive_listing> folders{{"", {}}};
    for (const auto& [path, item] : c.reference) {
      // "Games/sub/empty.txt" is filed as empty.txt under "Games/sub", while "readme.txt", which
      // has no slash, is filed whole under "", the root.
      const std::size_t cut = path.rfind('/');
      const std::string parent = cut == std::string::npos ? "" : path.substr(0, cut);
      folders[parent][path.substr(cut == std::string::npos ? 0 : cut + 1)] = item;
      // Naming the folder creates its entry, so a folder with nothing in it would be listed and
      // checked too.
      if (item.size < 0) folders[path];
    }
    for (const auto& [path, items] : folders) {
      std::string dos = path;
      for (char& ch : dos) ch = ch == '/' ? '\\' : ch;
      // Folders with long names are walked by them, as a host folder's are.
      for (const auto& [name, item] : vux_listing(c.archive, dos.empty() ? "" : dos + "\\")) {
        const auto expected = items.find(name);
        ASSERT_NE(expected, items.end()) << path << ": " << name;
        const archived& e = expected->second;
        EXPECT_EQ(std::vector<long long>(
                      {item.size, item.year, item.month, item.day, item.hour, item.minute}),
                  std::vector<long long>({e.size, e.year, e.month, e.day, e.hour, e.minute}))
            << path << ": " << name;
      }
      // The loop shows that every listed name is in the reference; equal counts then show that no
      // name of the reference is left out.
      EXPECT_EQ(vux_listing(c.archive, dos.empty() ? "" : dos + "\\").size(), items.size()) << path;
    }
    // DOS's own view: aliases, the read-only and hidden files, the archive's size as the
    // total and no free space.
    const program_result root = run_on(c.archive, {"-p", "-aN", "E:"});
    // The alias drops the spaces, keeps six letters before ~1 and cuts the extension to three: "A
    // long file name.text" becomes ALONGF~1 TEX.
    EXPECT_NE(root.output.find("ALONGF~1 TEX"), std::string::npos) << root.output;
    // locked.dat was given mode 0444 before packing, so it must pass the read-only filter. The
    // next line shows that the filter also keeps ordinary files out.
    EXPECT_NE(run_on(c.archive, {"-aR", "E:"}).output.find("LOCKED   DAT"), std::string::npos);
    EXPECT_EQ(run_on(c.archive, {"-aR", "E:"}).output.find("README"), std::string::npos);
    EXPECT_NE(run_on(c.archive, {"-aH", "E:"}).output.find("HIDDEN~1"), std::string::npos);
    EXPECT_EQ(testing::read_listing(root.output).sums.free_bytes, 0u);
  }
}

TEST_F(packed_images, an_image_inside_an_archive_opens_as_the_image) {
  opened<dos_drive> disk = open_image_drive(disk_, std::nullopt);
  ASSERT_TRUE(disk.value) << disk.problem;
  for (const std::string& archive : {zip_, seven_}) {
    // The member is found with either kind of slash and in any mix of case, though the archive
    // stores it as Games/DISK1.IMG.
    for (const char* member : {"GAMES\\DISK1.IMG", "Games/DISK1.IMG", "games\\disk1.img"}) {
      opened<dos_drive> inner = open_archive_image_drive(archive, member, std::nullopt);
      ASSERT_TRUE(inner.value) << archive << " " << member << ": " << inner.problem;
      // The same root, entry for entry.
      const auto names = [](dos_drive& drive) {
        // The names are kept in the order the search gives them, so the comparison covers order as
        // well as content.
        std::vector<std::string> found;
        const auto search = drive.open_search("", find_detail::full);
        file_entry entry;
        while (search && search->next(entry)) found.emplace_back(entry.name_view());
        return found;
      };
      EXPECT_EQ(names(*inner.value), names(*disk.value)) << archive << " " << member;
    }
    // A folder is refused in the same words as a name that is not there, and the message repeats
    // the member as the caller wrote it.
    EXPECT_EQ(open_archive_image_drive(archive, "Games\\MISSING.IMG", std::nullopt).problem,
              "the archive holds no file Games\\MISSING.IMG");
    EXPECT_EQ(open_archive_image_drive(archive, "Games", std::nullopt).problem,
              "the archive holds no file Games");
  }
  // A cue sheet in an archive finds its track file beside it there.
  scratch_folder cd;
  const std::string iso = cd.file("cd.iso");
  run_tool("genisoimage -quiet -o " + shell_quote(iso) + " " + shell_quote(tree_ + "/Games"));
  // The cue sheet describes raw sectors of 2352 bytes, so the ISO image is rewritten in that form.
  // The sheet names game.bin without a folder, and both files are zipped side by side at the
  // archive's root.
  testing::write_raw_sectors(iso, cd.file("game.bin"), 1);
  std::ofstream(cd.file("game.cue")) << "FILE \"game.bin\" BINARY\n TRACK 01 MODE1/2352\n"
                                        " INDEX 01 00:00:00\n";
  run_tool("cd " + shell_quote(cd.path()) + " && zip -q game.zip game.cue game.bin");
  opened<dos_drive> game = open_archive_image_drive(cd.file("game.zip"), "GAME.CUE", {});
  ASSERT_TRUE(game.value) << game.problem;
  // The disc was made from the Games folder, so SUB is at its root. Finding SUB\DEEPER takes the
  // whole way through the archive, the cue sheet and the track.
  EXPECT_TRUE(game.value->open_search("SUB\\DEEPER", find_detail::full));
}

// By the path form, the archive is a drive and an image in it another, each on a free letter.
TEST_F(packed_images, an_image_inside_an_archive_opens_by_its_path) {
  const std::string expected = run_on(disk_, {"-p", "-aN", "-l1000000", "E:"}).output;
  for (const std::string& archive : {zip_, seven_}) {
    for (const std::string inside : {"/Games/DISK1.IMG/", "/games/disk1.img/*.*"}) {
      program_call call;
      call.args = {"-p", "-aN", "-l1000000", archive + inside};
      // The same zone as in run_on, since the dates are part of the output compared with expected.
      call.env["TZ"] = zone;
      // With these unset, the path argument alone names the image, whatever the environment of the
      // test run holds.
      call.unset_env = {"VUXVIEW", "VUX_DRIVE_A", "VUX_DRIVE_B", "VUX_DRIVE_E"};
      const program_result result = run_vux_program(call);
      EXPECT_EQ(result.exit_code, 0) << archive << inside << result.errors;
      EXPECT_EQ(result.output, expected) << archive << inside;
    }
    program_call missing;
    missing.args = {archive + "/Games/MISSING.IMG/"};
    missing.unset_env = {"VUXVIEW", "VUX_DRIVE_A", "VUX_DRIVE_B", "VUX_DRIVE_E"};
    const program_result nowhere = run_vux_program(missing);
    EXPECT_EQ(nowhere.exit_code, 2) << archive;
    EXPECT_EQ(nowhere.errors, "vux: " + archive + "/Games/MISSING.IMG/: path not found\n");
  }
}

// The dynamic loader names every library it loads (LD_DEBUG=files): libarchive is loaded by
// a run whose drive is packed, and by no other.
TEST_F(packed_images, libarchive_is_loaded_for_packed_images_alone) {
  const std::string gz = folder_->file("loaded.img.gz");
  run_tool("gzip -c " + shell_quote(disk_) + " > " + shell_quote(gz));
  // An image and a folder stand for the drives that are not packed, a gzip stream and a ZIP
  // archive for those that are. The loader writes its report to standard error, so errors is
  // searched here rather than expected to be empty.
  for (const auto& [mapped, loaded] : {std::pair{disk_, false}, std::pair{tree_, false},
                                       std::pair{gz, true}, std::pair{zip_, true}}) {
    program_call call;
    call.args = {"E:"};
    call.env = {{"VUX_DRIVE_E", mapped}, {"LD_DEBUG", "files"}};
    const program_result result = run_vux_program(call);
    EXPECT_EQ(result.exit_code, 0) << mapped;
    EXPECT_EQ(result.errors.find("file=libarchive.so") != std::string::npos, loaded) << mapped;
  }
}

TEST_F(packed_images, damaged_and_encrypted_archives_give_no_drive_and_say_why) {
  const std::string secret = folder_->file("secret.zip");
  run_tool("cd " + shell_quote(tree_) + " && zip -q -P password " + shell_quote(secret) +
           " readme.txt");
  const std::string hidden_names = folder_->file("secret.7z");
  // Here -mhe=on encrypts the archive's header too, so not even the names can be read. The archive
  // after this one leaves it out: its names are readable and only the contents are encrypted, yet
  // it must be refused in the same words.
  run_tool("cd " + shell_quote(tree_) + " && 7zz a -bd -bso0 -ppassword -mhe=on " +
           shell_quote(hidden_names) + " readme.txt");
  const std::string sealed = folder_->file("sealed.7z");
  run_tool("cd " + shell_quote(tree_) + " && 7zz a -bd -bso0 -ppassword " + shell_quote(sealed) +
           " readme.txt");
  const std::string gz = folder_->file("disk.img.gz");
  run_tool("gzip -c " + shell_quote(disk_) + " > " + shell_quote(gz));
  // The shortening is done on a copy because the source may be one of the shared archives.
  const auto cut = [&](const std::string& from, const std::string& name, std::uint64_t size) {
    const std::string to = folder_->file(name);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(to, size);
    return to;
  };
  // ZIP and 7z keep their directory at the end, so both cuts hit it. A gzip stream ends in a
  // checksum and a length of four bytes each: taking off 4 bytes leaves all the compressed data
  // and the checksum, and the missing length alone must be noticed.
  const struct {
    std::string mapped;
    std::string problem;
  } cases[] = {
      {secret, "an encrypted ZIP archive, which vux does not read"},
      {hidden_names, "an encrypted 7z archive, which vux does not read"},
      {sealed, "an encrypted 7z archive, which vux does not read"},
      {cut(zip_, "cut.zip", std::filesystem::file_size(zip_) / 2), "a damaged ZIP archive"},
      {cut(seven_, "cut.7z", std::filesystem::file_size(seven_) - 10), "a damaged 7z archive"},
      {cut(gz, "cut.img.gz", std::filesystem::file_size(gz) / 2),
       "a damaged or cut-short gzip stream"},
      {cut(gz, "tail.img.gz", std::filesystem::file_size(gz) - 4),
       "a damaged or cut-short gzip stream"},
  };
  for (const auto& c : cases) {
    const program_result result = run_on(c.mapped, {"E:"});
    EXPECT_EQ(result.exit_code, 2) << c.mapped;
    EXPECT_EQ(result.output, "\nNo files found.\n") << c.mapped;
    EXPECT_EQ(result.errors, "vux: E: " + c.mapped + ": " + c.problem + "\n") << c.mapped;
  }
  // The same archive opens without the suffix in the tests above, so it is @1 that is refused, and
  // the message repeats it as part of the mapped path.
  EXPECT_EQ(run_on(zip_ + "@1", {"E:"}).errors,
            "vux: E: " + zip_ + "@1: an archive has no partitions and no boot image\n");
}

}  // namespace
}  // namespace vux
