// Every seed of one fuzz target and every input that once made it fail, through its entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The fuzz target linked into this test defines the entry, so the same source replays whichever
// target it is built with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  // A missing folder gives an empty list, because directory_iterator would throw on it; each test
  // decides what an empty list means.
  if (!fs::is_directory(folder)) return files;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  return files;
}

void replay(const fs::path& input) {
  std::ifstream in(input, std::ios::binary);
  // The streambuf iterators deliver raw bytes, where formatted extraction would drop whitespace.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << input;
}

TEST(fuzz_replay, the_seeds_replay_cleanly) {
  const auto seeds = files_in(VUX_FUZZ_SEEDS);
  EXPECT_FALSE(seeds.empty()) << "no seeds in " << VUX_FUZZ_SEEDS;
  for (const auto& seed : seeds) replay(seed);
}

TEST(fuzz_replay, former_failures_replay_cleanly) {
  const auto inputs = files_in(VUX_FUZZ_CRASHES);
  // Having no recorded failures is a normal state, so this skips, while a lack of seeds fails the
  // test above.
  if (inputs.empty()) GTEST_SKIP() << VUX_FUZZ_CRASHES << " holds no input that once failed";
  for (const auto& input : inputs) replay(input);
}

}  // namespace
