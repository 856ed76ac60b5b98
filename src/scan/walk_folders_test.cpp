/*
 * Walks a small tree in memory and writes each folder handed to `visit` as a line of text, so that
 * one comparison covers the order, both paths, the depth and the entries. The tests vary the
 * patterns, the attribute selection, the order of the subfolders and the point where the visitor
 * stops.
 */
#include "scan/walk_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drive_files.h"
#include "scan/folder_scan.h"
#include "support/memory_drive.h"

namespace vux {
namespace {

using names = std::vector<std::string>;

// A walk over a drive in memory: each folder met as "PATH:NAME,NAME" with its long path.
class walk_over_memory : public ::testing::Test {
 protected:
  // B comes before A so that directory order differs from alphabetical order. HIDDEN and SYSTEM
  // are added by themselves first, to give them their attributes before a file goes in.
  walk_over_memory() {
    drive_.add("B\\DEEP\\X.C");
    drive_.add("B\\Y.C");
    drive_.add("A\\Z.TXT", attr_archive, 1, "z long.txt");
    drive_.add("HIDDEN", attr_directory | attr_hidden);
    drive_.add("HIDDEN\\IN.C");
    drive_.add("SYSTEM", attr_directory | attr_system);
    drive_.add("SYSTEM\\IN.C");
    drive_.add("TOP.C");
  }

  // `stop_after` is far above the number of folders here, so by default the walk runs to its end.
  names walk(const std::vector<std::string>& patterns, attr_selection attrs = {},
             bool reverse = false, std::size_t stop_after = 100) {
    // `search_dir` can stay empty: walk_folders sets it in its own copy of the rules before it
    // scans a folder.
    scan_rules rules;
    rules.search_specs = patterns;
    rules.attrs = attrs;
    walk_plan plan;
    plan.long_names = true;
    // Entering a folder depends on this mask and not on the patterns, so "*.C" still reaches
    // B\DEEP.
    plan.entered_mask = entered_folder_mask(attrs);
    names met;
    // Gets the table of subfolders only; the entries `visit` sees stay in directory order.
    const auto order = [reverse](entry_table& table) {
      if (reverse) std::reverse(table.begin(), table.end());
    };
    const auto visit = [&](walked_folder& folder) {
      std::string text =
          folder.dos_path + "|" + folder.long_path + "|" + std::to_string(folder.depth) + ":";
      for (const listed_entry& listed : folder.entries) {
        text += std::string(listed.entry.name_view()) + ",";
      }
      met.push_back(text);
      // The folder is recorded before the count is tested, so a limit of 2 leaves two lines.
      return met.size() < stop_after;
    };
    // The "!" line makes an unexpected unreadable folder break the comparison.
    const auto unreadable = [&](const std::string& path, find_error) { met.push_back("!" + path); };
    const folder_names start{"C:\\", "C:\\", false};
    EXPECT_FALSE(walk_folders(files_, rules, start, plan, order, visit, unreadable));
    return met;
  }

  testing::memory_drive drive_;
  drive_files files_{std::make_unique<testing::memory_drives>(drive_)};
};

// HIDDEN and SYSTEM are listed in the root but not entered under the default selection.
TEST_F(walk_over_memory, depth_first_in_the_order_given) {
  EXPECT_EQ(walk({"*"}),
            (names{"C:\\|C:\\|0:B,A,HIDDEN,SYSTEM,TOP.C,", "C:\\B|C:\\B|1:.,..,DEEP,Y.C,",
                   "C:\\B\\DEEP|C:\\B\\DEEP|2:.,..,X.C,", "C:\\A|C:\\A|1:.,..,Z.TXT,"}));
  // The order callback puts the folders, and the walk goes into them so.
  const names reversed = walk({"*.C", "*.TXT"}, {}, true);
  EXPECT_EQ(reversed, (names{"C:\\|C:\\|0:TOP.C,", "C:\\A|C:\\A|1:Z.TXT,", "C:\\B|C:\\B|1:Y.C,",
                             "C:\\B\\DEEP|C:\\B\\DEEP|2:X.C,"}));
}

// A is walked in the first case but holds no .C file, so `visit` is not called for it. With N both
// special folders are entered, and the root, B, DEEP and A drop out for want of an IN.C.
TEST_F(walk_over_memory, hidden_and_system_folders_by_the_selection) {
  attr_selection hidden{attr_archive | attr_hidden, true, false};
  EXPECT_EQ(walk({"*.C"}, hidden).size(), 4u) << "the root, B, DEEP and HIDDEN";
  attr_selection every{0, true, true};
  const names all = walk({"IN.C"}, every);
  EXPECT_EQ(all, (names{"C:\\HIDDEN|C:\\HIDDEN|1:IN.C,", "C:\\SYSTEM|C:\\SYSTEM|1:IN.C,"}));
}

// The full walk hands over four folders; this one ends at B, before DEEP.
TEST_F(walk_over_memory, a_visit_can_end_the_walk) {
  EXPECT_EQ(walk({"*"}, {}, false, 2).size(), 2u);
}

}  // namespace
}  // namespace vux
