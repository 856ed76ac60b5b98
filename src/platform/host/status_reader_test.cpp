/*
 * Runs status_reader over one real folder with different numbers of threads and window sizes, and
 * compares what it hands out with statuses read directly. The folder is made once for the suite
 * and only read by the tests, while each test opens its own descriptor and reads its own listing.
 * A further test checks the choice of thread count by itself, without a folder.
 */
#include "platform/host/status_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

// A folder of files of distinct sizes, read once.
class status_folder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new temp_folder;
    for (int i = 0; i < files; ++i) {
      // File i is i bytes long, so a status handed out for the wrong file shows in its size.
      folder_->make_file("file" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'x'));
    }
    folder_->make_folder("sub");
  }
  static void TearDownTestSuite() { delete folder_; }

  status_folder() : fd_(::open(folder_->path().c_str(), O_RDONLY | O_DIRECTORY)) {
    std::vector<std::uint64_t> buffer;
    names_ = read_folder(fd_.get(), buffer);
  }

  // With "sub" this makes 1501 entries: 23 full slices of 64 and a last one of 29.
  static constexpr int files = 1500;
  static temp_folder* folder_;
  unique_fd fd_;
  std::shared_ptr<const folder_table> names_;
};

temp_folder* status_folder::folder_ = nullptr;

TEST_F(status_folder, every_status_comes_in_the_folder_order_whatever_the_threads) {
  ASSERT_TRUE(names_);
  ASSERT_EQ(names_->size(), files + 1u);
  // A window of 1 makes each slice wait for the one before it to be used up; 1000 is more than the
  // 24 slices there are.
  const struct {
    unsigned threads;
    std::uint32_t window;
  } cases[] = {{0, status_reader::default_window}, {1, 1}, {4, 2}, {8, 3}, {8, 1000}};
  for (const auto& c : cases) {
    status_reader reader(fd_.get(), names_, c.threads, c.window);
    for (std::size_t i = 0; i < names_->size(); ++i) {
      // The reference points into the window, whose places are filled again, so it is compared
      // before the next call.
      const host_status& got = reader.next();
      const host_status expected =
          read_host_status(fd_.get(), names_->host_c_str(i), names_->type(i));
      ASSERT_EQ(got.state, expected.state) << names_->host_name(i) << " with " << c.threads;
      ASSERT_EQ(got.attribute, expected.attribute) << names_->host_name(i) << " with " << c.threads;
      ASSERT_EQ(got.size, expected.size) << names_->host_name(i) << " with " << c.threads;
      ASSERT_EQ(got.modified, expected.modified) << names_->host_name(i) << " with " << c.threads;
    }
  }
}

TEST_F(status_folder, a_reader_left_halfway_stops_its_threads) {
  // After 200 entries the taker is in slice 3, so with a window of 2 a thread that took slice 5
  // has to wait until the destructor wakes it.
  for (const std::size_t taken : {0u, 1u, 200u}) {
    status_reader reader(fd_.get(), names_, 4, 2);
    for (std::size_t i = 0; i < taken; ++i) reader.next();
  }  // a thread left waiting for room would hang the test here
}

TEST(status_reader, threads_for_a_folder) {
  // 600 entries allow 600 / 256 = 2 threads and 100 allow none; 100000 would allow 390, so there
  // the processors or the limit of 8 decide.
  const struct {
    std::size_t entries;
    unsigned cpus;
    unsigned threads;
  } cases[] = {{100000, 1, 0}, {100, 16, 0},   {600, 16, 2},
               {100000, 2, 2}, {100000, 4, 4}, {100000, 64, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(status_reader::threads_for(c.entries, c.cpus), c.threads)
        << c.entries << " entries on " << c.cpus << " processors";
  }
}

}  // namespace
}  // namespace vux
