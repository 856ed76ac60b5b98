// The end of an image's name names the part a drive shows: a partition, the boot image of a
// CD, or a partition of that boot image; anything else is part of the file's name.
#include "platform/image_part.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(image_part, the_end_of_a_name_names_the_part_and_says_it_back) {
  const struct {
    const char* value;
    std::optional<image_part> part;  // nothing: no suffix to split
    const char* path;
  } cases[] = {
      {"disk.img@1", image_part(1), "disk.img"},
      {"disk.img@255", image_part(255), "disk.img"},
      {"cd.iso@boot", image_part(true, std::nullopt), "cd.iso"},
      {"cd.cue@boot@2", image_part(true, 2), "cd.cue"},
      {"a@b@3", image_part(3), "a@b"},
      {"disk.img@0", image_part(0), "disk.img"},  // the disk says it has no partition 0
      {"disk.img@4096", image_part(4096), "disk.img"},
      {"disk.img@999999999", image_part(999999999), "disk.img"},
      {"disk.img@1234567890", std::nullopt, ""},
      {"disk.img@0005", std::nullopt, ""},
      {"disk.img@", std::nullopt, ""},
      {"disk.img@x1", std::nullopt, ""},
      {"disk.img@BOOT", std::nullopt, ""},
      {"cd.iso@boot@0", image_part(true, 0), "cd.iso"},
      {"@5", std::nullopt, ""},
      {"@boot", std::nullopt, ""},
      {"@boot@1", image_part(1), "@boot"},
      {"disk.img", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const std::optional<image_name> split = split_image_part(c.value);
    ASSERT_EQ(split.has_value(), c.part.has_value()) << c.value;
    if (!split) continue;
    EXPECT_EQ(split->path, c.path) << c.value;
    EXPECT_EQ(split->part, *c.part) << c.value;
    EXPECT_EQ(split->path + image_part_suffix(split->part), c.value) << c.value;
  }
}

}  // namespace
}  // namespace vux
