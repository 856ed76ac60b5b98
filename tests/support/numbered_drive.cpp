/*
 * Fills a fresh folder with files whose names and sizes both follow from their index, then hands
 * that folder's path to the drive C: helpers for program runs and tmux panes. index_of() goes the
 * other way, from the text of a row to the index.
 */
#include "support/numbered_drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>

#include "support/drive_c.h"

namespace vux::testing {

numbered_drive::numbered_drive(int files) : count(files) {
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%05d", i);
    const std::string path = root.make_file(name);
    EXPECT_EQ(truncate(path.c_str(), i + 1), 0) << path;
  }
}

program_call numbered_drive::call(std::vector<std::string> args, std::string keys) const {
  return call_on_drive_c(root.path(), std::move(args), std::move(keys));
}

tmux_options numbered_drive::options(int rows) const { return pane_on_drive_c(root.path(), rows); }

int numbered_drive::index_of(std::string_view cell) {
  if (cell.empty() || cell[0] != 'E') return -1;
  const char* const end = cell.data() + cell.size();
  int index = -1;
  const auto [after, error] = std::from_chars(cell.data() + 1, end, index);
  // The digits must end at a blank or at the cell's end: "E00042 43" gives 42, "E00042x" gives -1.
  // Testing for the end first keeps *after inside the cell.
  const bool name_ends = after == end || *after == ' ';
  return error == std::errc{} && name_ends ? index : -1;
}

}  // namespace vux::testing
