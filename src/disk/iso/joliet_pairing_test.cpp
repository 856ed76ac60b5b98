/*
 * Checks the pairing on small directories built in memory, so no disc image is read. Each case
 * gives primary entries and Joliet records, both in record order, with the long name and Joliet
 * extent that each entry should hold afterwards. The pairing runs on a copy of the entries, and
 * the results are compared position by position.
 */
#include "disk/iso/joliet_pairing.h"

#include <gtest/gtest.h>

#include <vector>

namespace vux {
namespace {

// Sets `extent_size` and `size` alike, as for a file of one extent; the pairing matches on
// `extent_size`, not on the total.
iso_entry file(const std::string& name, std::uint32_t extent, std::uint32_t size,
               const std::string& long_name = {}) {
  iso_entry entry;
  entry.name = name;
  entry.long_name = long_name;
  entry.extent = extent;
  entry.extent_size = size;
  entry.size = size;
  return entry;
}

// The extent given here is the primary tree's and plays no part in pairing folders, which goes by
// name.
iso_entry folder(const std::string& name, std::uint32_t extent) {
  iso_entry entry = file(name, extent, 2048);
  entry.flags = iso_flag_directory;
  return entry;
}

// What a case compares of each entry. An extent of 0 means that no Joliet folder was paired, which
// is also what files keep.
struct paired {
  std::string long_name;
  std::uint32_t joliet_extent = 0;
  friend bool operator==(const paired&, const paired&) = default;
};

// Lets a failed comparison print the name and extent; it stands in the namespace of `paired` so
// that gtest finds it.
std::ostream& operator<<(std::ostream& out, const paired& p) {
  return out << "{\"" << p.long_name << "\", " << p.joliet_extent << "}";
}

// In the FOLDER_AB cases, "folder ab" fits both folders, since its first 8 characters give
// FOLDER_A, while "folder a" fits FOLDER_A alone. With FOLDER_AB first, it takes extent 61 and
// leaves FOLDER_A one fit, 60. With FOLDER_A first, its two fits make it wait until the last
// folder and the last record are joined.
TEST(pair_joliet_names, files_by_extent_and_size_in_record_order_folders_by_name) {
  const struct {
    const char* name;
    std::vector<iso_entry> entries;
    std::vector<joliet_record> joliet;
    std::vector<paired> expected;  // for each entry
  } cases[] = {
      {"empty files share the extent of the file after them, as genisoimage writes them",
       {file("ANOTHER_.TXT", 30, 0), file("EMPTY_FI.TXT", 30, 0), file("NEXT_FIL.TXT", 30, 5),
        file("ZLAST.TXT", 31, 5)},
       {{"another empty.txt", 30, 0},
        {"empty file.txt", 30, 0},
        {"next file.txt", 30, 5},
        {"zlast.txt", 31, 5}},
       {{"another empty.txt"}, {"empty file.txt"}, {"next file.txt"}, {"zlast.txt"}}},
      {"files of one extent and size, more of them in one tree than in the other",
       {file("A.TXT", 30, 0), file("B.TXT", 30, 0), file("C.TXT", 31, 4)},
       {{"a.txt", 30, 0}, {"b.txt", 30, 0}, {"hidden.txt", 30, 0}, {"c.txt", 31, 4}},
       {{}, {}, {"c.txt"}}},
      {"links in the primary tree to the data of one Joliet file",
       {file("ONE.TXT", 30, 9), file("TWO.TXT", 30, 9)},
       {{"one.txt", 30, 9}},
       {{"one.txt"}, {"one.txt"}}},
      {"a Rock Ridge name stays",
       {file("README.TXT", 30, 9, "ReadMe.txt")},
       {{"readme.txt", 30, 9}},
       {{"ReadMe.txt"}}},
      {"folders by name, whole, cut short, or the last one of each left",
       {folder(".", 20), folder("..", 20), folder("LONG_FOLDER", 40), folder("DEEPER_F", 41),
        folder("MANGLED0", 42), file("F.TXT", 50, 1)},
       {{"Mangled name", 62, 2048, true},
        {"deeper folder", 61, 2048, true},
        {"long folder", 60, 2048, true},
        {"f.txt", 50, 1}},
       {{}, {}, {"long folder", 60}, {"deeper folder", 61}, {"Mangled name", 62}, {"f.txt"}}},
      {"a short name two Joliet folders fit takes the one the other's owner leaves",
       {folder("FOLDER_AB", 40), folder("FOLDER_A", 41)},
       {{"folder a", 60, 2048, true}, {"folder ab", 61, 2048, true}},
       {{"folder ab", 61}, {"folder a", 60}}},
      {"the same, the other way round: the last one left",
       {folder("FOLDER_A", 41), folder("FOLDER_AB", 40)},
       {{"folder a", 60, 2048, true}, {"folder ab", 61, 2048, true}},
       {{"folder a", 60}, {"folder ab", 61}}},
      {"two folders left unpaired, two Joliet folders left: none is guessed",
       {folder("MANGLED0", 40), folder("MANGLED1", 41)},
       {{"first", 60, 2048, true}, {"second", 61, 2048, true}},
       {{}, {}}},
  };
  for (const auto& c : cases) {
    // The pairing writes into the entries it is given, and the table is const.
    std::vector<iso_entry> entries = c.entries;
    pair_joliet_names(c.joliet, entries);
    // Stops the test here on a mismatch, as the loop below indexes `expected` by entry.
    ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The extra parentheses keep the comma inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((paired{entries[i].long_name, entries[i].joliet_extent}), c.expected[i])
          << c.name << ": " << entries[i].name;
    }
  }
}

}  // namespace
}  // namespace vux
