// Trees far deeper than a path the host takes at once, on a host folder and on a FAT32 image
// made for the test: the deepest folder is listed at once and in little memory, and the
// printed tree holds every level in order. Each tree is built once for the whole binary.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "support/deep_trees.h"
#include "support/fat_images.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_vux_program;

// Checks a printed tree as it comes, without holding it: the row count's blank line, then
// for each level a line of max(1, 3 x level) spaces and `root` with "\D" once a level.
class chain_tree_check {
 public:
  explicit chain_tree_check(std::string root) : path_(std::move(root)) {}

  void take(std::string_view output) {
    while (!output.empty()) {
      if (!started_) {
        ok_ = ok_ && output.front() == '\n';
        output.remove_prefix(1);
        started_ = true;
        continue;
      }
      const std::size_t indent = std::max<std::size_t>(1, 3 * levels_);
      if (at_ < indent) {
        if (spaces_.size() < indent) spaces_.resize(2 * indent, ' ');
        at_ += expect(output, std::string_view(spaces_).substr(0, indent - at_));
      } else if (at_ < indent + path_.size()) {
        at_ += expect(output, std::string_view(path_).substr(at_ - indent));
      } else {
        ok_ = ok_ && output.front() == '\n';
        output.remove_prefix(1);
        at_ = 0;
        path_ += "\\D";
        ++levels_;
      }
    }
  }

  // The levels printed, the start's own included; 0 when a line was not as it should be.
  std::size_t levels() const { return ok_ && at_ == 0 ? levels_ : 0; }

 private:
  // Matches the start of `output` against as much of `expected` as it holds, and takes it.
  std::size_t expect(std::string_view& output, std::string_view expected) {
    const std::size_t size = std::min(output.size(), expected.size());
    ok_ = ok_ && output.substr(0, size) == expected.substr(0, size);
    output.remove_prefix(size);
    return size;
  }

  std::string path_;
  std::string spaces_;
  std::size_t at_ = 0;  // in the line being checked
  bool started_ = false;
  bool ok_ = true;
  std::size_t levels_ = 0;
};

std::string chain_path(std::string_view start, int depth) {
  std::string path(start);
  for (int level = 0; level < depth; ++level) path += "\\D";
  return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class deep_host_tree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new testing::temp_folder;
    testing::make_folder_chain(root_->path(), "D", depth);
  }
  static void TearDownTestSuite() {
    testing::remove_folder_chain(root_->path(), "D", depth);
    delete root_;
  }

  static program_call call_in(std::string working_dir) {
    program_call call;
    call.env["VUX_DRIVE_C"] = root_->path();
    call.unset_env = {"VUXVIEW"};
    call.working_dir = std::move(working_dir);
    return call;
  }

  static constexpr int depth = 5000;
  static testing::temp_folder* root_;
};

testing::temp_folder* deep_host_tree::root_ = nullptr;

TEST_F(deep_host_tree, its_deepest_folder_as_the_current_directory_is_listed_in_under_a_second) {
  std::string deepest = root_->path();
  for (int level = 0; level < depth; ++level) deepest += "/D";
  program_call call = call_in(deepest);
  call.args = {"-l1000000"};
  const auto start = std::chrono::steady_clock::now();
  const program_result result = run_vux_program(call);
  const double seconds = seconds_since(start);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.output.find("Bytes in   2 Files"), std::string::npos) << result.output;
  EXPECT_LT(seconds, 1.0);
}

TEST_F(deep_host_tree, relative_host_paths_lead_from_a_current_directory_of_any_depth) {
  std::string below = root_->path();
  for (int level = 0; level < depth - 1; ++level) below += "/D";
  const auto listing = [&](std::vector<std::string> args) {
    program_call call = call_in(below);
    call.args = std::move(args);
    call.args.push_back("-l1000000");
    const program_result result = run_vux_program(call);
    EXPECT_EQ(result.exit_code, 0) << call.args[0] << " " << result.errors;
    // The free space may change between two runs.
    return result.output.substr(0, result.output.rfind("Disk Usage"));
  };
  const struct {
    std::vector<std::string> host;
    std::vector<std::string> dos;
  } cases[] = {
      {{"./"}, {}},
      {{"../"}, {"..\\"}},
      {{"./D"}, {"D\\"}},
      {{"../D/D/"}, {"D\\"}},
  };
  for (const auto& c : cases) {
    const std::string shown = listing(c.host);
    EXPECT_EQ(shown, listing(c.dos)) << c.host[0];
    EXPECT_NE(shown.find(" Bytes in "), std::string::npos) << c.host[0] << shown;
  }
}

TEST_F(deep_host_tree, the_printed_tree_holds_every_level_in_order) {
  program_call call = call_in(root_->path());
  call.args = {"-t"};
  chain_tree_check check("C:");
  call.take_output = [&check](std::string_view output) { check.take(output); };
  const program_result result = run_vux_program(call);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(check.levels(), depth + 1u);
}

class deep_fat_tree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::scratch_folder;
    image_ = folder_->file("deep.img");
    testing::make_deep_fat32(image_, "D", depth);
  }
  static void TearDownTestSuite() { delete folder_; }

  static program_call call_with(std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.env["VUX_DRIVE_A"] = image_;
    call.unset_env = {"VUXVIEW"};
    return call;
  }

  static constexpr int depth = 30000;
  static testing::scratch_folder* folder_;
  static std::string image_;
};

testing::scratch_folder* deep_fat_tree::folder_ = nullptr;
std::string deep_fat_tree::image_;

TEST_F(deep_fat_tree, its_deepest_folder_is_listed_in_under_100_mb) {
  const program_result result =
      run_vux_program(call_with({chain_path("A:", depth) + "\\", "-l1000000"}));
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.output.find("Bytes in   2 Files"), std::string::npos) << result.output;
  EXPECT_LT(result.peak_kilobytes, 100 * 1024);
}

TEST_F(deep_fat_tree, the_printed_tree_holds_every_level_in_order) {
  program_call call = call_with({"-t", "A:\\"});
  chain_tree_check check("A:");
  call.take_output = [&check](std::string_view output) { check.take(output); };
  const program_result result = run_vux_program(call);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(check.levels(), depth + 1u);
}

}  // namespace
}  // namespace vux
