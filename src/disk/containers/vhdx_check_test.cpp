// VHDX images made by qemu-img, their metadata table damaged where libvhdi would lose memory
// refusing it; the sanitizer build's leak check fails the run if any is handed to it.
#include "disk/containers/vhdx_check.h"

#include <gtest/gtest.h>

#include "disk/containers/container_libraries.h"
#include "support/fat_images.h"

namespace vux {
namespace {

using testing::shell_quote;

// Where qemu-img puts the metadata region (its region table at 192 KB names it).
constexpr std::uint64_t metadata = 3 << 20;

TEST(vhdx_check, a_metadata_table_that_libvhdi_would_refuse_is_refused_first) {
  testing::scratch_folder folder;
  const std::string image = folder.file("disk.vhdx");
  testing::run_tool("qemu-img create -q -f vhdx " + shell_quote(image) + " 8M");
  const std::vector<std::uint8_t> sound = testing::read_whole_file(image);
  ASSERT_EQ(std::string(sound.begin() + metadata, sound.begin() + metadata + 8), "metadata");
  EXPECT_EQ(vhdx_damage(*memory_source(sound)), std::nullopt);
  const struct {
    const char* name;
    std::uint64_t at;
    std::uint8_t value;
  } cases[] = {
      {"an item at offset 0", metadata + 32 + 18, 0},
      {"the last item below 64 KB", metadata + 32 + 4 * 32 + 18, 0},
      {"more items than the table holds", metadata + 11, 0x08},
      {"items past the five written, all zeros", metadata + 10, 0x20},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> damaged = sound;
    damaged[c.at] = c.value;
    EXPECT_EQ(vhdx_damage(*memory_source(damaged)), "a damaged VHDX image") << c.name;
    testing::write_bytes(image, c.at, {c.value});
    const opened<byte_source> disk = open_vhdi_disk(open_file_source(image), image);
    EXPECT_FALSE(disk.value) << c.name;
    testing::write_bytes(image, c.at, {sound[c.at]});
  }
  std::vector<std::uint8_t> not_vhdx = sound;
  not_vhdx[0] = 'x';
  EXPECT_EQ(vhdx_damage(*memory_source(not_vhdx)), std::nullopt);
}

}  // namespace
}  // namespace vux
