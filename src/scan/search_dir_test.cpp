#include "scan/search_dir.h"

#include <gtest/gtest.h>

#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

struct split_case {
  const char* file_spec;
  const char* search_dir;
  const char* pattern;
  int drive;
};

// Resolves the case's file specification with a caller's drive number of 0.
void expect_split(dos_files& files, const split_case& c) {
  run_settings settings;
  settings.search_specs.assign(1, c.file_spec);
  int drive = 0;
  resolve_search_dir(settings, files, drive);
  EXPECT_EQ(settings.search_dir, c.search_dir) << "'" << c.file_spec << "'";
  EXPECT_EQ(settings.search_specs.at(0), c.pattern) << "'" << c.file_spec << "'";
  EXPECT_EQ(drive, c.drive) << "'" << c.file_spec << "'";
}

// C: maps a temporary folder, A: another one; the process stands in `current` below C:.
struct mapped_drives {
  temp_folder c_root;
  temp_folder a_root;
  drive_files files;

  explicit mapped_drives(const std::string& current)
      : files(std::make_unique<drive_table>(drive_settings{{{'C', c_root.path()}, {'A', a_root.path()}},
                                         c_root.make_folder(current)})) {
    a_root.make_folder("SUB");
  }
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
  mapped_drives drives("work");
  for (const auto& c : cases) expect_split(drives.files, c);
}

TEST(search_dir, current_directory_at_the_root) {
  mapped_drives drives("");
  expect_split(drives.files, {"*", "C:", "*", 3});
  expect_split(drives.files, {"*.C", "C:", "*.C", 3});
}

}  // namespace
}  // namespace vux
