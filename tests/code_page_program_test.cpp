// The built program over a FAT image that mtools wrote in code page 850: its 8.3 names show
// as mtools shows them, in the drive's code page, on the screen and in a pipe.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// True when `text` is valid UTF-8.
bool valid_utf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence. A continuation byte (0x80 to 0xBF) or 0xC0
    // and 0xC1, which could only start an overlong form, give 0. So a raw code page 850 name fails
    // at its first accented byte: 0x9A gives 0, while the same letter in UTF-8, C3 9C, gives 2 and
    // passes.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    // Length 0 has to leave here, as `i` would not move on otherwise; the second test keeps
    // `text[i + k]` below inside the string.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// One floppy image is built for the whole suite and shared by its tests, which only list it.
class code_page_850 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    image_ = folder_->file("cp850.img");
    testing::make_fat_image(image_, 1440);
    const std::string config = folder_->file("mtoolsrc");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the first mtools command reads them.
    std::ofstream(config) << "default_codepage=850\n";
    // mtools in code page 850, reading UTF-8 names.
    in_850_ = "MTOOLSRC=" + shell_quote(config) + " LC_ALL=C.UTF-8 ";
    for (const char* name : {"\u00dcN\u00cfC\u00d6D\u00c9.TXT", "\u00d8RSTED.DAT"}) {
      const std::string host = folder_->file(name);
      testing::make_host_file(host, 3, "2020-01-01 00:00:00");
      run_tool(in_850_ + "mcopy -i " + shell_quote(image_) + " " + shell_quote(host) + " ::");
    }
    run_tool(in_850_ + "mmd -i " + shell_quote(image_) + " " + shell_quote("::\u00c4RGER\u00d8"));
  }
  static void TearDownTestSuite() { delete folder_; }

  // `env` is what a test adds to the fixed call.
  static program_result listed(std::map<std::string, std::string> env) {
    program_call call;
    call.args = {"-p", "A:"};
    call.env = std::move(env);
    // `emplace` leaves a VUX_DRIVE_A that the caller gave, such as one with ",cp850" after the
    // image.
    call.env.emplace("VUX_DRIVE_A", image_);
    call.unset_env = {"VUXVIEW"};
    // Without this a VUX_CODEPAGE set in the tester's own shell would decide the cases that mean
    // to leave it out.
    if (call.env.count("VUX_CODEPAGE") == 0) call.unset_env.push_back("VUX_CODEPAGE");
    return testing::run_vux_program(call);
  }

  static scratch_folder* folder_;
  static std::string image_;
  static std::string in_850_;
};

scratch_folder* code_page_850::folder_ = nullptr;
std::string code_page_850::image_;
std::string code_page_850::in_850_;

// The base name is padded to eight characters, then a space and the extension: seven letters leave
// two spaces, six leave three.
const std::vector<std::string> names_in_850 = {"\u00dcN\u00cfC\u00d6D\u00c9  TXT",
                                               "\u00d8RSTED   DAT", "\u00c4RGER\u00d8"};

TEST_F(code_page_850, the_names_show_as_mdir_shows_them_valid_utf8_in_a_pipe) {
  const std::string mdir = run_tool(in_850_ + "mdir -i " + shell_quote(image_) + " ::");
  for (const std::string& name : names_in_850) {
    // Only the part before the padding is looked for; a name with no space is taken whole. A
    // failure here means the image is wrong, before VUX is run at all.
    ASSERT_NE(mdir.find(name.substr(0, name.find(' '))), std::string::npos) << mdir;
  }
  // Three ways to ask for the same code page: the number, the number with "cp", and a suffix on
  // the drive's mapping.
  for (const auto& env : {std::map<std::string, std::string>{{"VUX_CODEPAGE", "850"}},
                          {{"VUX_CODEPAGE", "cp850"}},
                          {{"VUX_DRIVE_A", image_ + ",cp850"}}}) {
    std::map<std::string, std::string> utf8 = env;
    utf8["LC_ALL"] = "C.UTF-8";
    const program_result result = listed(utf8);
    const std::string name = ::testing::PrintToString(env);
    EXPECT_EQ(result.exit_code, 0) << name << result.errors;
    EXPECT_EQ(result.errors, "") << name;
    for (const std::string& shown : names_in_850) {
      EXPECT_NE(result.output.find(shown), std::string::npos) << name << "\n" << result.output;
    }
    EXPECT_TRUE(valid_utf8(result.output)) << name;
  }
  // Code page 437, the default, reads the same bytes as other characters: 0xD8 is a box.
  const program_result as_437 = listed({{"LC_ALL", "C.UTF-8"}});
  // Of this name's accented letters only the 0xD8 differs; 0x9A, 0x99 and 0x90 are the same
  // letters in both code pages.
  EXPECT_NE(as_437.output.find("\u00dcN\u256aC\u00d6D\u00c9  TXT"), std::string::npos);
  EXPECT_TRUE(valid_utf8(as_437.output));
  // In another locale the bytes go as they are.
  const program_result in_c = listed({{"LC_ALL", "C"}, {"VUX_CODEPAGE", "850"}});
  // The literal is split because a hex escape takes every hex digit after it: the C and D that
  // follow would become part of the byte.
  EXPECT_NE(in_c.output.find("\x9aN\xd8"
                             "C\x99"
                             "D\x90"),
            std::string::npos);
  // A code page VUX does not read is said, and 437 is used.
  const program_result unknown = listed({{"LC_ALL", "C.UTF-8"}, {"VUX_CODEPAGE", "1252"}});
  EXPECT_EQ(unknown.exit_code, 0);
  EXPECT_EQ(unknown.errors,
            "vux: VUX_CODEPAGE=1252: no code page VUX reads (437, 737, 775, 850, 852, 857, 860 "
            "to 866, 869), so 437\n");
  // The text from the last "Disk Usage" on comes from the run itself, so only what stands before
  // it is compared with the 437 listing.
  EXPECT_EQ(unknown.output, as_437.output.substr(0, as_437.output.rfind("Disk Usage")) +
                                unknown.output.substr(unknown.output.rfind("Disk Usage")));
}

TEST_F(code_page_850, the_screen_shows_the_names_in_the_drives_code_page) {
  SKIP_WITHOUT_TMUX();
  testing::tmux_options options;
  // The session is made from these options, so they are filled in first.
  options.env["VUX_DRIVE_A"] = image_ + ",cp850";
  options.env["LC_ALL"] = "C.UTF-8";
  testing::tmux_session s(options);
  s.run("vux -p A:");
  for (const std::string& shown : names_in_850) ASSERT_TRUE(s.wait_for(shown)) << shown;
  ASSERT_TRUE(s.wait_for_prompt());
}

}  // namespace
}  // namespace vux
