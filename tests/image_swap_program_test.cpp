// A container image swapped under the built program: while a thread renames a sound image and
// one cut short over each other, every run must give the answer of one of the two, whole. VUX
// opens each image file once and the libraries read that very file, so no run can check one
// image and read the other.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/fat_images.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// Renames `a` and `b` over `target` in turn, through a hard link of each, until stopped.
class swapper {
 public:
  swapper(std::string a, std::string b, std::string target)
      : a_(std::move(a)),
        b_(std::move(b)),
        target_(std::move(target)),
        thread_([this] { run(); }) {}
  ~swapper() {
    stop_ = true;
    thread_.join();
  }
  swapper(const swapper&) = delete;
  swapper& operator=(const swapper&) = delete;

 private:
  void run() {
    const std::string link = target_ + ".next";
    for (bool first = true; !stop_; first = !first) {
      ::unlink(link.c_str());
      if (::link((first ? a_ : b_).c_str(), link.c_str()) == 0) {
        ::rename(link.c_str(), target_.c_str());
      }
    }
  }

  std::string a_, b_, target_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct answer {
  std::string output;
  std::string errors;
  int exit_code;
  bool operator==(const answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const answer& a) {
  return out << a.output << a.errors << "status " << a.exit_code;
}

answer run_on(const std::string& mapped) {
  program_call call;
  call.args = {"-p", "-aN", "-l1000000", "D:"};
  call.env["VUX_DRIVE_D"] = mapped;
  call.unset_env = {"VUXVIEW"};
  const program_result result = run_vux_program(call);
  return {result.output, result.errors, result.signal == 0 ? result.exit_code : -result.signal};
}

TEST(image_swap, every_run_reads_the_image_it_checked) {
  scratch_folder folder;
  const std::string raw = folder.file("disk.img");
  testing::make_fat_image(raw, 1440);
  testing::fill_sample_volume(folder, raw);
  const struct {
    const char* name;
    const char* options;
    int runs;
  } formats[] = {
      {"QCOW2", "-O qcow2", 200},
      {"VHD", "-O vpc", 50},
      {"VMDK", "-O vmdk", 50},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string sound = folder.file("sound");
    const std::string cut = folder.file("cut");
    const std::string image = folder.file("image");
    // The last format's files are links of each other, which copy_file would not overwrite.
    for (const std::string& name : {sound, cut, image}) std::filesystem::remove(name);
    run_tool("qemu-img convert -f raw " + std::string(f.options) + " " + shell_quote(raw) + " " +
             shell_quote(sound));
    std::filesystem::copy_file(sound, cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(sound) / 2);
    std::filesystem::copy_file(sound, image);
    const answer of_sound = run_on(image);
    ASSERT_EQ(of_sound.exit_code, 0) << of_sound.errors;
    std::filesystem::remove(image);
    std::filesystem::copy_file(cut, image);
    const answer of_cut = run_on(image);
    ASSERT_NE(of_cut, of_sound);  // else the runs could not tell which image they read

    int sound_runs = 0, cut_runs = 0;
    std::vector<answer> wrong;
    {
      const swapper swapping(sound, cut, image);
      for (int run = 0; run < f.runs; ++run) {
        const answer got = run_on(image);
        if (got == of_sound) {
          ++sound_runs;
        } else if (got == of_cut) {
          ++cut_runs;
        } else {
          wrong.push_back(got);
        }
      }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong answers, the first:\n" << wrong.front();
    // Both images must have been read often, or the runs proved nothing.
    EXPECT_GE(sound_runs, f.runs / 10) << cut_runs << " runs read the cut image";
    EXPECT_GE(cut_runs, f.runs / 10) << sound_runs << " runs read the sound image";
  }
}

}  // namespace
}  // namespace vux
