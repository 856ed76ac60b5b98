/*
 * Checks the splitting of DOS paths and the building of folder paths with tables of typed text and
 * expected results. The splitting cases stand alone, but the building cases form a sequence,
 * because one builder is carried through them and its memory of the last path is part of what is
 * tested.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(dos_path, takes_paths_apart) {
  // An unset `folders` and an empty one are different answers: "\*.*" has none, while "C:\\*.*"
  // has one empty name. A colon counts as a drive mark only in second place, so "A\B:C" stays a
  // folder name.
  const struct {
    const char* text;
    int drive;
    bool absolute;
    std::optional<std::string_view> folders;
    const char* last;
  } cases[] = {
      {"C:\\UTIL\\*.*", 2, true, "UTIL", "*.*"},
      {"\\*.*", -1, true, std::nullopt, "*.*"},
      {"*.*", -1, false, std::nullopt, "*.*"},
      {"a:\\*.*", 0, true, std::nullopt, "*.*"},
      {"z:*.*", 25, false, std::nullopt, "*.*"},
      {"C:DOS\\*.*", 2, false, "DOS", "*.*"},
      {"..\\X\\.\\*.*", -1, false, "..\\X\\.", "*.*"},
      {"C:\\UTIL\\", 2, true, "UTIL", ""},
      {"C:\\\\*.*", 2, true, "", "*.*"},
      {"", -1, false, std::nullopt, ""},
      {"C:", 2, false, std::nullopt, ""},
      {"A\\B:C\\*.*", -1, false, "A\\B:C", "*.*"},
  };
  for (const auto& c : cases) {
    const std::optional<dos_path> path = split_dos_path(c.text);
    ASSERT_TRUE(path) << c.text;
    EXPECT_EQ(path->drive, c.drive) << c.text;
    EXPECT_EQ(path->absolute, c.absolute) << c.text;
    EXPECT_EQ(path->folders, c.folders) << c.text;
    EXPECT_EQ(path->last, c.last) << c.text;
  }
  // '[' comes right after 'Z' in ASCII, and '1' and ':' lie below 'A', so both ends of the letter
  // range are tried.
  for (const char* text : {"1:\\*.*", "::", "[:"}) EXPECT_FALSE(split_dos_path(text)) << text;
}

// Each case is built twice: by a fresh builder, and by one that has built every case above
// it, so that what it remembers of the last path can never change an answer.
TEST(dos_path, builds_folder_paths_with_dots_worked_out_and_never_above_the_root) {
  // Keep the order of the rows: "A\B\X" after "A\B\C\D" replaces a tail, and "A\BX" shares only
  // the name "A" with it, though more letters agree.
  const struct {
    const char* start;
    std::optional<std::string_view> typed;
    std::optional<std::string_view> expected;
  } cases[] = {
      {"", "A\\B\\C", "A\\B\\C"},
      {"", "A\\B\\C\\D", "A\\B\\C\\D"},
      {"", "A\\B\\X", "A\\B\\X"},
      {"", "A\\BX", "A\\BX"},
      {"", "A\\B", "A\\B"},
      {"", "A", "A"},
      {"", "A\\B\\\\C", std::nullopt},
      {"", "A\\B", "A\\B"},
      {"", "", std::nullopt},
      {"", std::nullopt, ""},
      {"HOME\\WORK", std::nullopt, "HOME\\WORK"},
      {"HOME\\WORK", "SRC", "HOME\\WORK\\SRC"},
      {"HOME\\WORK", "SRC\\LIB", "HOME\\WORK\\SRC\\LIB"},
      {"HOME", "SRC\\LIB", "HOME\\SRC\\LIB"},
      {"HOME\\WORK", ".\\SRC\\.", "HOME\\WORK\\SRC"},
      {"HOME\\WORK", "..", "HOME"},
      {"HOME\\WORK", "..\\..\\..\\..\\ETC", "ETC"},
      {"HOME\\WORK", "SRC\\..\\LIB", "HOME\\WORK\\LIB"},
      {"HOME\\WORK", "SRC\\LIB", "HOME\\WORK\\SRC\\LIB"},
      {"", "..", ""},
      {"", "A\\..\\B", "B"},
      {"", "A\\..\\B\\\\", std::nullopt},
      {"", "A\\B\\C", "A\\B\\C"},
      {"", "A\\B\\C.", "A\\B\\C."},
      {"", "A\\B\\C\\..", "A\\B"},
  };
  folder_path_builder walked;
  for (const auto& c : cases) {
    const std::string what = std::string(c.start) + " + " + std::string(c.typed.value_or("(none)"));
    folder_path_builder fresh;
    EXPECT_EQ(fresh.build(c.start, c.typed), c.expected) << what;
    EXPECT_EQ(walked.build(c.start, c.typed), c.expected) << what << ", after the cases above";
  }
}

}  // namespace
}  // namespace vux
