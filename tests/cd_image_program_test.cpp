// The built program over CD images as they are downloaded: the ISO that genisoimage makes of a
// tree, kept as BIN/CUE (MODE1 and MODE2, one file or one a track, an audio track after the
// data), as a cdrdao table of contents, a CloneCD set and a Nero image, each of which must list
// as the ISO itself; and checked back to that ISO by bchunk, toc2cue, ccd2iso and nrg2iso. Then
// a bootable CD's boot floppy (El Torito), and a Rock Ridge tree deeper than eight levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cd_images.h"
#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

program_result run_on(const std::string& mapped, std::vector<std::string> args) {
  return testing::run_vux_on_drive('E', mapped, std::move(args), "UTC");
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The runs each image must answer as its ISO does: the root with every entry, the tree, and
// the deepest folder with its long names.
const std::vector<std::vector<std::string>> compared_runs = {
    {"-p", "-aN", "-l1000000", "E:"}, {"-t", "E:\\"}, {"-n", "-aN", "E:\\SUB\\DEEPER\\"}};

class cd_images : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    const std::string tree = folder_->file("tree");
    for (const char* name : {"readme.txt", "sub/deeper/A long name.dat", "sub/deeper/two.txt"}) {
      const std::filesystem::path path = std::filesystem::path(tree) / name;
      std::filesystem::create_directories(path.parent_path());
      testing::make_host_file(path.string(), 3000, "2021-03-04 05:06:07");
    }
    iso_ = folder_->file("cd.iso");
    run_tool("genisoimage -quiet -R -V VUXCD -o " + shell_quote(iso_) + " " + shell_quote(tree));
  }
  static void TearDownTestSuite() { delete folder_; }

  // What the ISO itself lists for each of the compared runs.
  static std::vector<std::string> iso_outputs() {
    std::vector<std::string> outputs;
    for (const auto& args : compared_runs) outputs.push_back(run_on(iso_, args).output);
    return outputs;
  }

  static void expect_lists_as_the_iso(const std::string& mapped) {
    const std::vector<std::string> expected = iso_outputs();
    for (std::size_t i = 0; i < compared_runs.size(); ++i) {
      const program_result result = run_on(mapped, compared_runs[i]);
      EXPECT_EQ(result.exit_code, 0) << mapped;
      EXPECT_EQ(result.errors, "") << mapped;
      EXPECT_EQ(result.output, expected[i]) << mapped << " " << compared_runs[i].front();
    }
  }

  static scratch_folder* folder_;
  static std::string iso_;
};

scratch_folder* cd_images::folder_ = nullptr;
std::string cd_images::iso_;

TEST_F(cd_images, bin_cue_in_every_layout_lists_as_the_iso) {
  const std::string length = testing::cd_length(iso_);
  const std::string one = folder_->file("one.bin");  // MODE1/2352, an audio track after it
  testing::write_raw_sectors(iso_, one, 1, 300);
  const std::string mode2 =
      folder_->file("data.bin");  // MODE2/2352, the audio in a file of its own
  testing::write_raw_sectors(iso_, mode2, 2);
  write_text(folder_->file("audio.bin"), std::string(2352 * 75, '\0'));
  const struct {
    const char* sheet;
    std::string text;
  } cases[] = {
      {"one.cue",
       "REM made for the test\r\nFILE \"one.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n"
       "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n"
       "    INDEX 01 " +
           length + "\r\n"},
      {"tracks.cue",
       "FILE \"data.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
       "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
       "    INDEX 01 00:00:33\n"},
      {"cooked.cue", "FILE \"cd.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"},
      // A name recorded with the folder of the machine that wrote the sheet.
      {"windows.cue",
       "FILE \"C:\\GAMES\\one.bin\" BINARY\n  TRACK 01 MODE1/2352\n"
       "    INDEX 01 00:00:00\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    write_text(folder_->file(c.sheet), c.text);
    expect_lists_as_the_iso(folder_->file(c.sheet));
  }
  // Each .bin named alone is tried by its sync pattern.
  expect_lists_as_the_iso(one);
  expect_lists_as_the_iso(mode2);
  // bchunk turns the fixtures back into the ISO they came from.
  run_tool("cd " + shell_quote(folder_->path()) + " && bchunk -w one.bin one.cue back >/dev/null");
  EXPECT_EQ(testing::read_whole_file(folder_->file("back01.iso")), testing::read_whole_file(iso_));
}

TEST_F(cd_images, a_table_of_contents_a_clone_cd_set_and_a_nero_image_list_as_the_iso) {
  const std::string bin = folder_->file("toc.bin");
  testing::write_raw_sectors(iso_, bin, 1);
  const std::string toc = folder_->file("cd.toc");
  write_text(toc,
             "// made for the test\nCD_ROM\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n}\n"
             "TRACK MODE1_RAW\nCD_TEXT { LANGUAGE 0 { TITLE \"a { brace\" } }\n"
             "DATAFILE \"toc.bin\" " +
                 testing::cd_length(iso_) + "\n");
  expect_lists_as_the_iso(toc);
  // toc2cue reads the same table: bchunk then makes the ISO of its cue sheet.
  run_tool("cd " + shell_quote(folder_->path()) +
           " && toc2cue cd.toc toc.cue >/dev/null 2>&1 && bchunk toc.bin toc.cue toc >/dev/null");
  EXPECT_EQ(testing::read_whole_file(folder_->file("toc01.iso")), testing::read_whole_file(iso_));

  testing::write_clone_cd(iso_, folder_->file("clone"));
  expect_lists_as_the_iso(folder_->file("clone.ccd"));
  run_tool("ccd2iso " + shell_quote(folder_->file("clone.img")) + " " +
           shell_quote(folder_->file("clone.iso")));
  EXPECT_EQ(testing::read_whole_file(folder_->file("clone.iso")), testing::read_whole_file(iso_));

  const std::string nrg = folder_->file("cd.nrg");
  testing::write_nrg(iso_, nrg);
  expect_lists_as_the_iso(nrg);
  // nrg2iso copies what follows the pregap, the chunks at the end included.
  run_tool("nrg2iso " + shell_quote(nrg) + " " + shell_quote(folder_->file("nrg.iso")));
  std::vector<std::uint8_t> back = testing::read_whole_file(folder_->file("nrg.iso"));
  back.resize(std::filesystem::file_size(iso_));
  EXPECT_EQ(back, testing::read_whole_file(iso_));
}

TEST_F(cd_images, damaged_sheets_give_no_drive_and_say_why) {
  const std::string one = folder_->file("damaged.bin");
  testing::write_raw_sectors(iso_, one, 1);
  scratch_folder elsewhere;
  testing::write_raw_sectors(iso_, elsewhere.file("away.bin"), 1);
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"missing.cue", "FILE \"gone.bin\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n",
       "its track file gone.bin is not beside it"},
      {"outside.cue",
       "FILE \"" + elsewhere.file("away.bin") +
           "\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n",
       "its track file away.bin is not beside it"},
      {"up.cue", "FILE \"../away.bin\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n",
       "its track file away.bin is not beside it"},
      {"past_end.cue", "FILE \"damaged.bin\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 70:00:00\n",
       "its data track lies past the end of its file"},
      {"not_raw.cue", "FILE \"cd.iso\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n",
       "its data track does not hold raw CD sectors where it starts"},
      {"backwards.cue",
       "FILE \"damaged.bin\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:00:10\n"
       " TRACK 02 AUDIO\n INDEX 01 00:00:05\n",
       "a damaged cue sheet"},
      {"audio.cue", "FILE \"damaged.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n",
       "a cue sheet with no data track"},
      {"bad_time.cue", "FILE \"damaged.bin\" BINARY\n TRACK 01 MODE1/2352\n INDEX 01 00:61:00\n",
       "a damaged cue sheet"},
      {"bad.toc", "CD_ROM\nTRACK MODE1\nDATAFILE toc.bin\n", "a damaged table of contents"},
      {"audio.toc", "CD_DA\nTRACK AUDIO\nFILE \"damaged.bin\" 0\n",
       "a table of contents with no data track"},
      {"open.toc", "CD_ROM\nCD_TEXT {\nTRACK MODE1\n", "a damaged table of contents"},
      {"scrambled.ccd", "[CloneCD]\n[Disc]\nDataTracksScrambled=1\n",
       "a CloneCD image whose data tracks are scrambled"},
      {"empty.ccd", "[CloneCD]\nVersion=3\n", "a damaged CloneCD sheet"},
  };
  for (const auto& c : cases) {
    const std::string sheet = folder_->file(c.name);
    write_text(sheet, c.text);
    const program_result result = run_on(sheet, {"E:"});
    EXPECT_EQ(result.exit_code, 2) << c.name;
    EXPECT_EQ(result.output, "\nNo files found.\n") << c.name;
    EXPECT_EQ(result.errors, "vux: E: " + sheet + ": " + c.problem + "\n") << c.name;
  }
  // A CloneCD sheet whose image is missing, and a Nero image cut short.
  write_text(folder_->file("lonely.ccd"), "[CloneCD]\n[Entry 0]\nPoint=0x01\nControl=4\nPLBA=0\n");
  EXPECT_EQ(
      run_on(folder_->file("lonely.ccd"), {"E:"}).errors,
      "vux: E: " + folder_->file("lonely.ccd") + ": its track file lonely.img is not beside it\n");
  const std::string nrg = folder_->file("cut.nrg");
  testing::write_nrg(iso_, nrg);
  const std::uint64_t size = std::filesystem::file_size(nrg);
  std::vector<std::uint8_t> tail = testing::read_bytes(nrg, size - 12, 12);
  for (const std::uint64_t cut : {std::uint64_t{100000}, size - 40}) {
    std::filesystem::resize_file(nrg, cut);
    testing::write_bytes(nrg, cut, tail);  // the footer kept, what it points to cut off
    const program_result result = run_on(nrg, {"E:"});
    EXPECT_EQ(result.exit_code, 2) << cut;
    EXPECT_EQ(result.errors, "vux: E: " + nrg + ": a damaged Nero image\n") << cut;
  }
}

TEST_F(cd_images, the_boot_floppy_of_a_cd_is_a_drive_of_its_own) {
  scratch_folder boot;
  const std::string floppy = boot.file("floppy.img");
  testing::make_fat_image(floppy, 1440);
  testing::fill_sample_volume(boot, floppy);
  const std::string disk = boot.file("disk.img");
  testing::make_mbr_disk(disk, {{0x06, 63, 2880}}, floppy, 63);
  const std::string loader = boot.file("loader.bin");
  write_text(loader, std::string(2048, 'L'));
  const std::string cd = folder_->file("boot.iso");
  run_tool("genisoimage -quiet -o " + shell_quote(cd) + " -b floppy.img -c boot.cat " +
           shell_quote(boot.path()));
  const std::string hard = folder_->file("hard.iso");
  run_tool("genisoimage -quiet -o " + shell_quote(hard) + " -b disk.img -hard-disk-boot " +
           shell_quote(boot.path()));
  const std::string none = folder_->file("none.iso");
  run_tool("genisoimage -quiet -o " + shell_quote(none) + " -b loader.bin -no-emul-boot " +
           shell_quote(boot.path()));
  const std::vector<std::string> args = {"-p", "-aN", "-l1000000", "E:"};
  const std::string floppy_listing = run_on(floppy, args).output;
  ASSERT_NE(floppy_listing.find("LONGFI~1"), std::string::npos) << floppy_listing;
  EXPECT_EQ(run_on(cd + "@boot", args).output, floppy_listing);
  EXPECT_EQ(run_on(hard + "@boot@1", args).output, floppy_listing);
  EXPECT_EQ(run_on(hard + "@boot", args).output, floppy_listing);  // its first FAT partition
  // The CD itself is still the CD, and a cue sheet reaches the same boot image.
  EXPECT_NE(run_on(cd, args).output.find("FLOPPY   IMG"), std::string::npos);
  const std::string bin = folder_->file("boot.bin");
  testing::write_raw_sectors(cd, bin, 1);
  write_text(folder_->file("boot.cue"),
             "FILE \"boot.bin\" BINARY\n TRACK 01 MODE1/2352\n"
             " INDEX 01 00:00:00\n");
  EXPECT_EQ(run_on(folder_->file("boot.cue") + "@boot", args).output, floppy_listing);

  const struct {
    std::string mapped;
    std::string problem;
  } cases[] = {
      {none + "@boot", "it holds no FAT volume"},  // no emulation: the loader's own sectors
      {iso_ + "@boot", "a CD without an El Torito boot record"},
      {floppy + "@boot", "a CD without an El Torito boot record"},
  };
  for (const auto& c : cases) {
    const program_result result = run_on(c.mapped, {"E:"});
    EXPECT_EQ(result.exit_code, 2) << c.mapped;
    EXPECT_EQ(result.errors, "vux: E: " + c.mapped + ": " + c.problem + "\n") << c.mapped;
  }
  // A catalog whose validation entry does not check.
  const std::string damaged = folder_->file("damaged.iso");
  std::filesystem::copy_file(cd, damaged, std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::uint8_t> record = testing::read_bytes(damaged, 17 * 2048 + 0x47, 4);
  std::uint64_t catalog = 0;
  for (int i = 3; i >= 0; --i) catalog = catalog * 256 + record[static_cast<std::size_t>(i)];
  catalog *= 2048;
  testing::write_bytes(damaged, catalog + 28, {0x12, 0x34});  // the checksum
  EXPECT_EQ(run_on(damaged + "@boot", {"E:"}).errors,
            "vux: E: " + damaged + "@boot: a damaged El Torito boot catalog\n");
}

// A tree of twelve levels, with a file at each level.
std::vector<std::string> deep_levels() {
  std::vector<std::string> levels;
  std::string path;
  for (int level = 1; level <= 12; ++level) {
    path += (path.empty() ? "" : "/") + std::string("Level") + std::to_string(level);
    levels.push_back(path);
  }
  return levels;
}

TEST_F(cd_images, rock_ridge_puts_relocated_folders_back_in_their_place) {
  scratch_folder deep;
  const std::string tree = deep.file("tree");
  const std::vector<std::string> levels = deep_levels();
  for (const std::string& level : levels) {
    std::filesystem::create_directories(tree + "/" + level);
    write_text(tree + "/" + level + "/file.txt", level);
  }
  const std::string rock_ridge = deep.file("rr.iso");
  run_tool("genisoimage -quiet -R -o " + shell_quote(rock_ridge) + " " + shell_quote(tree));
  // The same image to a reader that knows no Rock Ridge: its announcement (the SP entry of
  // the root's own record) made unknown.
  const std::string plain = deep.file("plain.iso");
  std::filesystem::copy_file(rock_ridge, plain);
  std::vector<std::uint8_t> bytes = testing::read_whole_file(plain);
  const std::vector<std::uint8_t> sp{'S', 'P', 7, 1, 0xBE, 0xEF};
  const auto at = std::search(bytes.begin(), bytes.end(), sp.begin(), sp.end());
  ASSERT_NE(at, bytes.end());
  testing::write_bytes(plain, static_cast<std::uint64_t>(at - bytes.begin()), {'X', 'X'});

  // The tree as the source folders have it: each level below the one before.
  std::string expected = "\n E:\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string path = "E:";
    for (std::size_t j = 0; j <= i; ++j) path += "\\LEVEL" + std::to_string(j + 1);
    expected += std::string(3 + 3 * i, ' ') + path + "\n";
  }
  const program_result tree_run = run_on(rock_ridge, {"-t", "E:\\"});
  EXPECT_EQ(tree_run.errors, "");
  EXPECT_EQ(tree_run.output, expected);
  // Each level lists its file and the next level under its own long name.
  std::string path = "E:";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    path += "\\LEVEL" + std::to_string(i + 1);
    const program_result level = run_on(rock_ridge, {"-n", "-aN", path + "\\"});
    EXPECT_NE(level.output.find("file.txt"), std::string::npos) << path << level.output;
    if (i + 1 < levels.size()) {
      EXPECT_NE(level.output.find("Level" + std::to_string(i + 2)), std::string::npos) << path;
    }
  }
  EXPECT_EQ(run_on(rock_ridge, {"-p", "-aN", "E:"}).output.find("RR_MOVED"), std::string::npos);
  // Without Rock Ridge the relocated folders stay where genisoimage put them.
  const program_result raw = run_on(plain, {"-t", "E:\\"});
  EXPECT_NE(raw.output.find("E:\\RR_MOVED"), std::string::npos) << raw.output;
}

}  // namespace
}  // namespace vux
