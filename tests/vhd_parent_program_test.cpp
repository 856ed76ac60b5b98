// Differencing VHD images made here from qemu-img's dynamic ones (the footer's type and the
// header's parent fields set, every block left to the parent): the child lists as its parent
// does, and a parent that is missing or another image says which.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::program_result;
using testing::read_whole_file;
using testing::scratch_folder;
using testing::shell_quote;

using bytes = std::vector<std::uint8_t>;

std::uint64_t be(const bytes& b, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

void put_be(bytes& b, std::size_t at, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i, value >>= 8) {
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
  }
}

// The one's complement of the sum of the `size` bytes at `at`, its own field at `field` left out.
void put_checksum(bytes& b, std::size_t at, std::size_t size, std::size_t field) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (i < field || i >= field + 4) sum += b[at + i];
  }
  put_be(b, at + field, ~sum, 4);
}

// A child of the dynamic VHD `image` that names `parent_name` and the identifier of `parent`.
void make_child(const std::string& image, const std::string& child, const std::string& parent_name,
                const std::string& parent) {
  bytes d = read_whole_file(image);
  const bytes parent_bytes = read_whole_file(parent);
  const bytes identifier(parent_bytes.begin() + 68, parent_bytes.begin() + 84);
  const std::size_t header = be(d, 16, 8);
  const std::size_t table = be(d, header + 16, 8);
  for (std::size_t i = 0; i < be(d, header + 28, 4); ++i) put_be(d, table + 4 * i, 0xFFFFFFFF, 4);
  put_be(d, 60, 4, 4);  // differencing
  d[83] ^= 0x5A;        // an identifier of its own
  put_checksum(d, 0, 512, 64);
  std::copy(identifier.begin(), identifier.end(), d.begin() + static_cast<long>(header) + 40);
  std::fill_n(d.begin() + static_cast<long>(header) + 64, 512, 0);
  for (std::size_t i = 0; i < parent_name.size(); ++i) {
    d[header + 65 + 2 * i] = static_cast<std::uint8_t>(parent_name[i]);
  }
  put_checksum(d, header, 1024, 36);
  std::copy_n(d.begin(), 512, d.end() - 512);  // the footer's copy at the end
  std::ofstream(child, std::ios::binary)
      .write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
}

program_result run_on(const std::string& mapped) {
  return testing::run_vux_on_drive('D', mapped, {"-p", "-aN", "-l1000000", "D:"});
}

TEST(vhd_parent, a_child_reads_through_its_parent_and_a_wrong_parent_says_why) {
#if !VUX_HAVE_LIBVHDI
  GTEST_SKIP() << "built without libvhdi";
#endif
  scratch_folder folder;
  testing::make_fat_image(folder.file("disk.img"), 1440);
  testing::fill_sample_volume(folder, folder.file("disk.img"));
  testing::run_tool("qemu-img convert -O vpc " + shell_quote(folder.file("disk.img")) + " " +
                    shell_quote(folder.file("parent.vhd")));
  make_child(folder.file("parent.vhd"), folder.file("child.vhd"), "parent.vhd",
             folder.file("parent.vhd"));
  const program_result child = run_on(folder.file("child.vhd"));
  EXPECT_EQ(child.exit_code, 0) << child.errors;
  EXPECT_EQ(child.output, run_on(folder.file("disk.img")).output);

  make_child(folder.file("parent.vhd"), folder.file("away.vhd"), "gone.vhd",
             folder.file("parent.vhd"));
  make_child(folder.file("parent.vhd"), folder.file("other.vhd"), "parent.vhd",
             folder.file("child.vhd"));
  const std::string whose = "a differencing VHD image whose parent ";
  const struct {
    const char* image;
    std::string reason;
  } cases[] = {
      {"away.vhd", whose + "gone.vhd is not beside it"},
      {"other.vhd",
       whose + "parent.vhd is not the image it was made from (their identifiers differ)"},
  };
  for (const auto& c : cases) {
    const program_result result = run_on(folder.file(c.image));
    EXPECT_EQ(result.exit_code, 2) << c.image;
    EXPECT_EQ(result.errors, "vux: D: " + folder.file(c.image) + ": " + c.reason + "\n");
  }
}

}  // namespace
}  // namespace vux
