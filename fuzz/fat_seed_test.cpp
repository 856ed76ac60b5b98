// The FAT fuzzer's seeds must open as volumes, or the fuzzer would start outside the reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/fat/fat_volume.h"

namespace {

TEST(fat_seeds, the_seed_images_are_volumes) {
  int images = 0;
  for (const auto& item : std::filesystem::directory_iterator(VUX_FUZZ_SEEDS)) {
    if (item.path().extension() != ".img") continue;
    ++images;
    EXPECT_TRUE(vux::fat_volume::open_file(item.path().string())) << item.path();
  }
  EXPECT_GE(images, 5);
}

}  // namespace
