/*
 * Checks how resolve_search_dir divides a file specification into directory, pattern and drive
 * number. Two temporary folders are mapped as C: and A:, and the process stands in a chosen folder
 * of C:, since that folder decides what a bare pattern or "C:" means. One test stands in C:\WORK,
 * the other at the root of C:.
 */
#include "scan/search_dir.h"

#include <gtest/gtest.h>

#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

// Expected when the directory is given without a drive, as in "\*.C"; a bare "*" takes its drive
// from the current directory instead.
constexpr std::optional<int> current_drive = std::nullopt;
constexpr std::optional<int> drive_a = 0;
// Counted from 0 for A:, so 'C' gives 67 - 64 - 1 = 2.
constexpr std::optional<int> drive_c = 2;

struct split_case {
  const char* file_spec;
  const char* search_dir;
  const char* pattern;
  std::optional<int> drive;
};

// The quotes in the messages keep the empty specification visible when its row fails.
void expect_split(dos_files& files, const split_case& c) {
  const search_place place = resolve_search_dir(c.file_spec, files);
  EXPECT_EQ(place.search_dir, c.search_dir) << "'" << c.file_spec << "'";
  EXPECT_EQ(place.pattern, c.pattern) << "'" << c.file_spec << "'";
  EXPECT_EQ(place.drive, c.drive) << "'" << c.file_spec << "'";
}

// C: maps a temporary folder, A: another one; the process stands in `current` below C:.
struct mapped_drives {
  // Both folders must be declared before `files`, whose initialiser reads their paths; they are
  // also destroyed after it.
  temp_folder c_root;
  temp_folder a_root;
  drive_files files;

  // An empty `current` leaves the process at the root of C:.
  explicit mapped_drives(const std::string& current)
      : files(std::make_unique<drive_table>(drive_settings{
            {{'C', c_root.path()}, {'A', a_root.path()}}, c_root.make_folder(current)})) {
    a_root.make_folder("SUB");
  }
};

// Only the last separator counts: "C:DOS\*.C" splits at the backslash and keeps "C:DOS", while
// "C:*.MD" splits at the colon, so "C:" becomes the current directory. Letters are not checked:
// "1:" gives 49 - 64 - 1 = -16. One closing backslash is taken off, so a doubled one leaves the
// other.
TEST(search_dir, splits_the_first_specification) {
  const split_case cases[] = {
      {"*", "C:\\WORK", "*", drive_c},
      {"*.C", "C:\\WORK", "*.C", drive_c},
      {"A:", "A:", "*", drive_a},
      {"A:*.C", "A:", "*.C", drive_a},
      {"\\", "", "*", current_drive},
      {"\\*.C", "", "*.C", current_drive},
      {"C:\\", "C:", "*", drive_c},
      {"C:\\DOS\\*.EXE", "C:\\DOS", "*.EXE", drive_c},
      {"C:\\DOS\\", "C:\\DOS", "*", drive_c},
      {"\\DOS\\*.EXE", "\\DOS", "*.EXE", current_drive},
      {"..\\X", "..", "X", current_drive},
      {"..\\", "..", "*", current_drive},
      {"C:DOS\\*.C", "C:DOS", "*.C", drive_c},
      // A drive alone, or with a pattern, is that drive's current directory.
      {"C:", "C:\\WORK", "*", drive_c},
      {"C:*.MD", "C:\\WORK", "*.MD", drive_c},
      {"C:README.MD", "C:\\WORK", "README.MD", drive_c},
      {"DOS", "C:\\WORK", "DOS", drive_c},
      {".", "C:\\WORK", ".", drive_c},
      // What the table leaves open or implies.
      {"", "C:\\WORK", "", drive_c},
      {":", ":", "*", current_drive},
      {":X", ":", "X", current_drive},
      {"Z:\\A\\B\\C", "Z:\\A\\B", "C", 25},
      {"@:", "@:", "*", current_drive},  // DOS's drive 0
      {"1:", "1:", "*", -16},
      {"C:\\DOS\\\\", "C:\\DOS\\", "*", drive_c},
  };
  // Given in lower case, but the table expects the current directory back as C:\WORK.
  mapped_drives drives("work");
  for (const auto& c : cases) expect_split(drives.files, c);
}

// The root's own backslash is dropped, so a bare pattern and one after "C:" both end at "C:".
TEST(search_dir, current_directory_at_the_root) {
  mapped_drives drives("");
  expect_split(drives.files, {"*", "C:", "*", drive_c});
  expect_split(drives.files, {"*.C", "C:", "*.C", drive_c});
  expect_split(drives.files, {"C:", "C:", "*", drive_c});
  expect_split(drives.files, {"C:*.C", "C:", "*.C", drive_c});
}

}  // namespace
}  // namespace vux
