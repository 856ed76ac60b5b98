// The FAT fuzzer's seeds must open as volumes, or the fuzzer would start outside the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "disk/fat/fat_volume.h"
#include "disk/images/disk_volume.h"

namespace {

TEST(fat_seeds, the_seed_images_are_volumes) {
  int images = 0;
  for (const auto& item : std::filesystem::directory_iterator(VUX_FUZZ_SEEDS)) {
    if (item.path().extension() != ".img") continue;
    ++images;
    vux::opened<vux::byte_source> volume =
        vux::volume_of(vux::open_file_source(item.path().string()), std::nullopt);
    EXPECT_TRUE(volume.value && vux::fat_volume::open(std::move(volume.value))) << item.path();
  }
  EXPECT_GE(images, 5);
}

}  // namespace
