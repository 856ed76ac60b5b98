// QCOW2 overlays made by qemu-img and written by qemu-io, each listed by the built program
// as qemu reads it: the reference is VUX over qemu's own raw conversion of the overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

program_result run_on(const std::string& mapped, std::vector<std::string> args) {
  return testing::run_vux_on_drive('D', mapped, std::move(args));
}

// A FAT16 volume with the sample files, as a raw file and as a QCOW2 image, made once.
class qcow_chains : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    testing::make_fat_image(file("base.img"), 32768, "-F 16");
    testing::fill_sample_volume(*folder_, file("base.img"));
    qemu_img("convert -O qcow2 base.img base.qcow2");
    fat_start_ = testing::minfo_figure(file("base.img"), "reserved (boot) sectors: ") * 512;
  }
  static void TearDownTestSuite() { delete folder_; }

  static std::string file(const std::string& name) { return folder_->file(name); }
  static void qemu_img(const std::string& arguments) {
    run_tool("cd " + shell_quote(folder_->path()) + " && qemu-img " + arguments + " >/dev/null");
  }
  static void qemu_io(const std::string& image, const std::string& command) {
    run_tool("cd " + shell_quote(folder_->path()) + " && qemu-io -c " + shell_quote(command) + " " +
             image + " >/dev/null");
  }
  // A zero write over the first sector of the first FAT: clusters in use become free.
  static std::string zero_fat() { return "write -z " + std::to_string(fat_start_) + " 512"; }

  static scratch_folder* folder_;
  static std::uint64_t fat_start_;
};

scratch_folder* qcow_chains::folder_ = nullptr;
std::uint64_t qcow_chains::fat_start_ = 0;

const std::vector<std::vector<std::string>> compared_runs = {
    {"-p", "-aN", "-l1000000", "D:"}, {"-p", "-aN", "-l1000000", "D:\\SUB\\"}, {"-t", "D:\\"}};

TEST_F(qcow_chains, an_overlay_lists_as_qemu_reads_it) {
  const struct {
    const char* name;
    std::vector<std::string> steps;  // qemu-img arguments, or "io IMAGE COMMAND"
    const char* overlay;
    bool zeros_show;  // the zeros change what the volume holds
  } cases[] = {
      {"zero clusters over a QCOW2 backing file",
       {"create -f qcow2 -o cluster_size=512 -F qcow2 -b base.qcow2 zero.qcow2", "io zero.qcow2"},
       "zero.qcow2",
       true},
      {"zero clusters over a raw backing file",
       {"create -f qcow2 -o cluster_size=512 -F raw -b base.img raw.qcow2", "io raw.qcow2"},
       "raw.qcow2",
       true},
      {"zero clusters in the middle of a chain, larger clusters written on top",
       {"create -f qcow2 -o cluster_size=512 -F qcow2 -b base.qcow2 mid.qcow2", "io mid.qcow2",
        "create -f qcow2 -F qcow2 -b mid.qcow2 top.qcow2", "top"},
       "top.qcow2",
       true},
      {"zeros written where data had been",
       {"create -f qcow2 -o cluster_size=512 -F qcow2 -b base.qcow2 over.qcow2", "data over.qcow2",
        "io over.qcow2"},
       "over.qcow2",
       true},
      {"zeros in a version 2 overlay, which has no zero clusters",
       {"create -f qcow2 -o compat=0.10,cluster_size=512 -F qcow2 -b base.qcow2 v2.qcow2",
        "io v2.qcow2"},
       "v2.qcow2",
       true},
      {"an overlay larger than its backing file",
       {"create -f qcow2 -F qcow2 -b base.qcow2 large.qcow2 64M"},
       "large.qcow2",
       false},
  };
  std::vector<std::string> base;
  for (const auto& args : compared_runs) base.push_back(run_on(file("base.img"), args).output);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& step : c.steps) {
      if (step.starts_with("io ")) {
        qemu_io(step.substr(3), zero_fat());
      } else if (step.starts_with("data ")) {
        qemu_io(step.substr(5), "write -P 0x5A " + std::to_string(fat_start_) + " 512");
      } else if (step == "top") {
        // Inside the top's first cluster, which takes the rest of it from the chain below.
        qemu_io("top.qcow2", "write " + std::to_string(fat_start_ + 4096) + " 512");
      } else {
        qemu_img(step);
      }
    }
    const std::string raw = file("converted.img");
    qemu_img("convert -O raw " + std::string(c.overlay) + " converted.img");
    for (std::size_t i = 0; i < compared_runs.size(); ++i) {
      const program_result expected = run_on(raw, compared_runs[i]);
      const program_result shown = run_on(file(c.overlay), compared_runs[i]);
      EXPECT_EQ(shown.output, expected.output) << compared_runs[i].back();
      EXPECT_EQ(shown.errors, expected.errors) << compared_runs[i].back();
      EXPECT_EQ(shown.exit_code, expected.exit_code) << compared_runs[i].back();
    }
    // The fixture's own check: where the zeros matter, the root's listing (its free space)
    // is not the backing file's.
    EXPECT_EQ(run_on(raw, compared_runs[0]).output != base[0], c.zeros_show);
  }
}

TEST_F(qcow_chains, a_backing_file_that_cannot_be_read_says_why) {
  // Chains whose backing files are written in unsafely (-u), as qemu-img would refuse them.
  qemu_img("create -f qcow2 -u -F qcow2 -b x/ slash.qcow2 32M");
  qemu_img("create -f qcow2 -u -F qcow2 -b .. dots.qcow2 32M");
  qemu_img("create -f qcow2 -u -F qcow2 -b loop-b.qcow2 loop-a.qcow2 32M");
  qemu_img("create -f qcow2 -u -F qcow2 -b loop-a.qcow2 loop-b.qcow2 32M");
  qemu_img("create -f qcow2 -u -F vmdk -b base.vmdk other.qcow2 32M");
  qemu_img("convert -O vmdk base.img base.vmdk");
  qemu_img("create -f qcow2 -u -F qcow2 -b cut.qcow2 on-cut.qcow2 32M");
  std::filesystem::copy_file(file("base.qcow2"), file("cut.qcow2"));
  std::filesystem::resize_file(file("cut.qcow2"),
                               std::filesystem::file_size(file("cut.qcow2")) / 2);
  qemu_img("create -f qcow2 -u -F qcow2 -b base.img not-qcow.qcow2 32M");
  // The longest chain read: 16 backing files below the overlay, then one more.
  std::string below = "base.qcow2";
  for (int i = 1; i <= 17; ++i) {
    const std::string link = "link" + std::to_string(i) + ".qcow2";
    qemu_img("create -f qcow2 -u -F qcow2 -b " + below + " " + link + " 32M");
    below = link;
  }
  const struct {
    const char* image;
    std::string reason;
  } cases[] = {
      {"slash.qcow2", "a QCOW image whose backing file x/ names no file"},
      {"dots.qcow2", "a QCOW image whose backing file .. names no file"},
      {"loop-a.qcow2", "a QCOW image whose backing files lead back to loop-a.qcow2"},
      {"other.qcow2",
       "a QCOW image whose backing file base.vmdk is of the format vmdk, which vux does not read"},
      {"on-cut.qcow2",
       "a QCOW image whose backing file cut.qcow2 cannot be read: a damaged QCOW "
       "image"},
      {"not-qcow.qcow2", "a QCOW image whose backing file base.img is no QCOW image"},
      {"link17.qcow2", "a QCOW image with more than 16 backing files"},
  };
  for (const auto& c : cases) {
    const program_result result = run_on(file(c.image), {"D:"});
    EXPECT_EQ(result.exit_code, 2) << c.image;
    EXPECT_EQ(result.output, "\nNo files found.\n") << c.image;
    EXPECT_EQ(result.errors, "vux: D: " + file(c.image) + ": " + c.reason + "\n");
  }
  const program_result longest = run_on(file("link16.qcow2"), compared_runs[0]);
  EXPECT_EQ(longest.output, run_on(file("base.img"), compared_runs[0]).output);
}

}  // namespace
}  // namespace vux
