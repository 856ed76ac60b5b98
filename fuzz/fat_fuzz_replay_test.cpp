// Every seed image and every input that once crashed the reader, through the fuzz entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fat/fat_volume.h"

// Both tests list one folder, load each file whole and hand its bytes to this entry point
// in-process, so a crash ends the test run itself instead of failing one expectation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which is then replayed as an input of size
// 0.
std::vector<std::uint8_t> contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  // A missing folder counts as empty, since directory_iterator would throw on it: the seed test
  // then fails its minimum of five, while the crash test skips.
  if (!fs::is_directory(folder)) return files;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  return files;
}

const fs::path fuzz_folder = VUX_FUZZ_FOLDER;

TEST(fat_fuzz_replay, the_seed_images_are_volumes_and_replay_cleanly) {
  const auto seeds = files_in(fuzz_folder / "corpus");
  EXPECT_GE(seeds.size(), 5u);
  for (const auto& seed : seeds) {
    const auto bytes = contents(seed);
    // A seed that no longer opens would leave the fuzzer outside the reader.
    if (seed.extension() == ".img") {
      // Other extensions are replayed without having to open as volumes.
      EXPECT_TRUE(vux::fat_volume::open_file(seed.string())) << seed;
    }
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << seed;
  }
}

TEST(fat_fuzz_replay, former_crashes_replay_cleanly) {
  const auto inputs = files_in(fuzz_folder / "crashes");
  if (inputs.empty()) GTEST_SKIP() << "fuzz/crashes/ holds no input that once crashed the reader";
  for (const auto& input : inputs) {
    const auto bytes = contents(input);
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << input;
  }
}

}  // namespace
