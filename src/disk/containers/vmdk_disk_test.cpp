// VMDK descriptors written here over flat extents: each extent read from its file in the
// descriptor's order, and none opened that is missing, no plain file, or named outside the
// descriptor's folder, however far into a long descriptor the name lies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disk/containers/container_libraries.h"
#include "support/fat_images.h"

namespace vux {
namespace {

using bytes = std::vector<std::uint8_t>;
using testing::scratch_folder;

constexpr std::size_t sector = 512;

// A descriptor of `extents` lines ("RW 8 FLAT \"a.bin\" 0"), `padding` bytes of comments first.
std::string descriptor(const std::vector<std::string>& extents, std::size_t padding = 0) {
  std::string text =
      "# Disk DescriptorFile\nversion=1\nCID=5eed0001\nparentCID=ffffffff\n"
      "createType=\"twoGbMaxExtentFlat\"\n";
  while (padding > 0) {
    const std::string line = "# " + std::string(std::min<std::size_t>(padding, 70), '.') + "\n";
    text += line;
    padding -= std::min(padding, line.size());
  }
  text += "\n# Extent description\n";
  for (const std::string& extent : extents) text += extent + "\n";
  return text + "\n# The Disk Data Base\n#DDB\n\nddb.adapterType = \"ide\"\n";
}

class vmdk_extents : public ::testing::Test {
 protected:
  void SetUp() override {
#if !VUX_HAVE_LIBVMDK
    GTEST_SKIP() << "built without libvmdk";
#endif
    // Two extent files of 16 sectors, each sector holding its file's letter and its number.
    for (const char letter : {'a', 'b'}) {
      bytes data(16 * sector);
      for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = i % 2 == 0 ? static_cast<std::uint8_t>(letter)
                             : static_cast<std::uint8_t>('A' + i / sector);
      }
      std::ofstream(folder_.file(std::string(1, letter) + ".bin"), std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size()));
    }
  }

  opened<byte_source> open(const std::string& text) {
    const std::string path = folder_.file("disk.vmdk");
    std::ofstream(path, std::ios::binary) << text;
    return open_vmdk_disk(open_file_source(path), path);
  }

  scratch_folder folder_;
};

// Sector `n` of a disk as its file's letter and its number there ("b4"); "??" unreadable.
std::string sector_of(const byte_source& disk, std::uint64_t n) {
  bytes data(sector);
  if (!disk.read(n * sector, data)) return "??";
  return static_cast<char>(data[0]) + std::to_string(data[1] - 'A');
}

TEST_F(vmdk_extents, each_extent_is_read_from_its_own_file_in_the_descriptors_order) {
  const opened<byte_source> disk =
      open(descriptor({"RW 8 FLAT \"a.bin\" 0", "RW 8 FLAT \"b.bin\" 0", "RW 8 FLAT \"a.bin\" 0"}));
  ASSERT_TRUE(disk.value) << disk.problem;
  EXPECT_EQ(disk.value->size(), 24 * sector);
  std::string seen;
  for (std::uint64_t n = 0; n < 24; n += 4) seen += sector_of(*disk.value, n) + " ";
  EXPECT_EQ(seen, "a0 a4 b0 b4 a0 a4 ") << "a file named twice is read from its start twice";
}

TEST_F(vmdk_extents, an_extent_that_cannot_be_read_or_lies_elsewhere_gives_no_disk) {
  const std::string missing =
      "a damaged or unsupported VMDK image, or one whose extents are missing";
  const std::string outside = "a VMDK descriptor that names a file outside its folder";
  std::filesystem::create_directory(folder_.file("folder.bin"));
  ASSERT_EQ(::mkfifo(folder_.file("fifo.bin").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"a missing file", descriptor({"RW 8 FLAT \"a.bin\" 0", "RW 8 FLAT \"c.bin\" 0"}), missing},
      {"a folder", descriptor({"RW 8 FLAT \"folder.bin\" 0"}), missing},
      {"a FIFO, without waiting for a writer", descriptor({"RW 8 FLAT \"fifo.bin\" 0"}), missing},
      {"the folder above", descriptor({"RW 8 FLAT \"../a.bin\" 0"}), outside},
      {"a path from the root", descriptor({"RW 8 FLAT \"" + folder_.file("a.bin") + "\" 0"}),
       outside},
      {"a folder below", descriptor({"RW 8 FLAT \"sub/a.bin\" 0"}), outside},
      {"a DOS path", descriptor({"RW 8 FLAT \"..\\a.bin\" 0"}), outside},
      {"past the first 64 KB of a long descriptor",
       descriptor({"RW 8 FLAT \"a.bin\" 0", "RW 8 FLAT \"../b.bin\" 0"}, 70000), outside},
  };
  for (const auto& c : cases) {
    const opened<byte_source> disk = open(c.text);
    EXPECT_FALSE(disk.value) << c.name;
    EXPECT_EQ(disk.problem, c.problem) << c.name;
  }
  EXPECT_TRUE(open(descriptor({"RW 8 FLAT \"a.bin\" 0"}, 70000)).value)
      << "a long descriptor whose extents lie beside it";
}

}  // namespace
}  // namespace vux
