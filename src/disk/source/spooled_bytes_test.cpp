// Unpacked bytes stay in memory up to their bound and go on in a temporary file that no name
// leads to; a folder that cannot take one says so.
#include "disk/source/spooled_bytes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <numeric>

#include "support/temp_folder.h"

namespace vux {
namespace {

TEST(spooled_bytes, bytes_past_the_bound_go_to_a_nameless_file_and_read_back_whole) {
  testing::temp_folder folder;
  std::vector<std::uint8_t> written(1000);
  std::iota(written.begin(), written.end(), std::uint8_t{0});
  for (const std::uint64_t bound : {std::uint64_t{4096}, std::uint64_t{100}, std::uint64_t{0}}) {
    spooled_bytes store(bound, folder.path());
    for (std::size_t at = 0; at < written.size(); at += 300) {
      ASSERT_TRUE(store.append(
          std::span(written).subspan(at, std::min<std::size_t>(300, written.size() - at))));
    }
    const std::unique_ptr<byte_source> source = store.finish();
    ASSERT_EQ(source->size(), written.size()) << bound;
    std::vector<std::uint8_t> read(written.size());
    ASSERT_TRUE(source->read(0, read)) << bound;
    EXPECT_EQ(read, written) << bound;
    EXPECT_FALSE(source->read(1, read)) << bound;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << bound << ": no name leads to it";
  }
  spooled_bytes nowhere(10, folder / "missing");
  EXPECT_FALSE(nowhere.append(written));
  EXPECT_EQ(nowhere.problem(),
            "no temporary file can be made in " + (folder / "missing") + " to hold it unpacked");
}

TEST(spooled_bytes, a_temporary_file_that_cannot_grow_says_it_does_not_fit) {
  testing::temp_folder folder;
  // A child whose files may not grow past 4 KB stands for a full file system.
  const std::optional<bool> said = testing::run_in_child([&folder] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    spooled_bytes store(1024, folder.path());
    const std::vector<std::uint8_t> bytes(3000, 7);
    return store.append(bytes) && !store.append(bytes) &&
           store.problem() == "unpacked, it does not fit in the free space of " + folder.path();
  });
  EXPECT_EQ(said, std::optional<bool>(true));
}

}  // namespace
}  // namespace vux
