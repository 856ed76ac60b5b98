// The chain's own reading of QCOW2 tables, without libqcow: each image's clusters come from
// qemu-img's raw conversion of that image alone, and the chain must read as qemu reads the
// overlay whole: zero clusters, clusters no image holds, a backing file that ends inside a
// cluster and before the overlay does.
#include "disk/containers/qcow_chain.h"

#include <gtest/gtest.h>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::read_whole_file;
using testing::run_tool;
using testing::shell_quote;

using bytes = std::vector<std::uint8_t>;

TEST(qcow_chain, reads_an_overlay_as_qemu_reads_it) {
  testing::scratch_folder folder;
  const auto in = [&folder](const std::string& command) {
    run_tool("cd " + shell_quote(folder.path()) + " && " + command);
  };
  // A backing disk of 1,000,000 bytes, no whole number of its 64 KB clusters.
  in("head -c 1000000 /dev/urandom > base.img");
  in("qemu-img convert -f raw -O qcow2 base.img base.qcow2");
  in("qemu-img create -q -f qcow2 -o cluster_size=4096 -F qcow2 -b base.qcow2 overlay.qcow2 2M");
  in("qemu-io -c 'write -z 8192 16384' -c 'write -P 0x41 65536 4096' "
     "-c 'write -P 0x42 1200000 100' overlay.qcow2 >/dev/null");
  in("qemu-img convert -O raw overlay.qcow2 whole.img");
  // The overlay's own clusters: a copy without its backing file, converted.
  in("cp overlay.qcow2 alone.qcow2 && qemu-img rebase -u -b '' alone.qcow2");
  in("qemu-img convert -O raw alone.qcow2 alone.img");
  in("qemu-img convert -O raw base.qcow2 base_disk.img");
  const bytes overlay = read_whole_file(folder.file("overlay.qcow2"));
  const bytes alone = read_whole_file(folder.file("alone.img"));
  const bytes base = read_whole_file(folder.file("base.qcow2"));
  const bytes base_disk = read_whole_file(folder.file("base_disk.img"));
  const bytes whole = read_whole_file(folder.file("whole.img"));
  std::vector<qcow_layer> layers;
  layers.push_back({memory_source(overlay), memory_source(alone)});
  layers.push_back({memory_source(base), memory_source(base_disk)});
  const std::unique_ptr<byte_source> disk = qcow_chain_disk(std::move(layers));
  ASSERT_TRUE(disk);
  ASSERT_EQ(disk->size(), whole.size());
  // Reads of odd sizes, across clusters, zeros, and the end of the backing file.
  bytes seen;
  for (std::uint64_t at = 0; at < disk->size();) {
    bytes part(std::min<std::uint64_t>(12345, disk->size() - at));
    ASSERT_TRUE(disk->read(at, part)) << at;
    seen.insert(seen.end(), part.begin(), part.end());
    at += part.size();
  }
  EXPECT_TRUE(seen == whole);
  bytes past(1);
  EXPECT_FALSE(disk->read(disk->size(), past));
}

}  // namespace
}  // namespace vux
