#include "scan/search_dir.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

struct split_case {
  const char* spec;
  const char* search_dir;
  const char* pattern;
  int drive;
};

// Resolves the case's specification with a caller's drive number of 0.
void expect_split(dos_files& files, const split_case& c) {
  run_settings settings;
  settings.search_specs.assign(1, c.spec);
  int drive = 0;
  resolve_search_dir(settings, files, drive);
  EXPECT_EQ(settings.search_dir, c.search_dir) << "'" << c.spec << "'";
  EXPECT_EQ(settings.search_specs.at(0), c.pattern) << "'" << c.spec << "'";
  EXPECT_EQ(drive, c.drive) << "'" << c.spec << "'";
}

class fixed_directory final : public dos_files {
 public:
  explicit fixed_directory(std::string cwd) : cwd_(std::move(cwd)) {}
  bool find_first(std::string_view, std::uint8_t, find_record&) override { return false; }
  bool find_next(find_record&) override { return false; }
  std::optional<disk_space> get_disk_free_space(int, std::string_view) override { return {}; }
  std::string current_directory() override { return cwd_; }

 private:
  std::string cwd_;
};

TEST(search_dir, splits_the_first_specification) {
  const split_case cases[] = {
      {"*", "C:\\WORK", "*", 3},
      {"*.C", "C:\\WORK", "*.C", 3},
      {"A:", "A:", "*", 1},
      {"A:*.C", "A:", "*.C", 1},
      {"\\", "", "*", 0},
      {"\\*.C", "", "*.C", 0},
      {"C:\\", "C:", "*", 3},
      {"C:\\DOS\\*.EXE", "C:\\DOS", "*.EXE", 3},
      {"C:\\DOS\\", "C:\\DOS", "*", 3},
      {"\\DOS\\*.EXE", "\\DOS", "*.EXE", 0},
      {"..\\X", "..", "X", 0},
      {"..\\", "..", "*", 0},
      {"C:DOS\\*.C", "C:DOS", "*.C", 3},
      {"DOS", "C:\\WORK", "DOS", 3},
      {".", "C:\\WORK", ".", 3},
      // What the table leaves open or implies.
      {"", "C:\\WORK", "", 3},
      {":", ":", "*", 0},
      {":X", ":", "X", 0},
      {"Z:\\A\\B\\C", "Z:\\A\\B", "C", 26},
      {"1:", "1:", "*", -15},
      {"C:\\DOS\\\\", "C:\\DOS\\", "*", 3},
  };
  fixed_directory files("C:\\WORK");
  for (const auto& c : cases) expect_split(files, c);
}

TEST(search_dir, current_directory_at_a_root) {
  fixed_directory files("C:\\");
  expect_split(files, {"*", "C:", "*", 3});
  fixed_directory d_drive("D:\\");
  expect_split(d_drive, {"*.C", "D:", "*.C", 4});
}

}  // namespace
}  // namespace vux
