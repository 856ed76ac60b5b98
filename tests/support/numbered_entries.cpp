/*
 * Makes file entries with predictable names, sizes and dates, puts entries into a table, and gives
 * the text a listing shows for entry i. The values set in numbered_entries() and the format in
 * numbered_entry_text() must change together.
 */
#include "support/numbered_entries.h"

#include <cstdio>

namespace vux::testing {

std::vector<file_entry> numbered_entries(int count) {
  std::vector<file_entry> table;
  for (int i = 0; i < count; ++i) {
    file_entry entry;
    char name[13];
    std::snprintf(name, sizeof name, "N%04d", i);
    set_entry_name(entry, name);
    entry.attribute = attr_archive;
    entry.size = i + 1;
    entry.date = pack_dos_date(1990, 1, 2);
    entry.time = pack_dos_time(3, 4, 0);
    table.push_back(entry);
  }
  return table;
}

entry_table table_of(const std::vector<file_entry>& entries,
                     const std::vector<std::string>& long_names) {
  entry_table table;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries past the end of `long_names` get an empty long name, so the list may be shorter than
    // `entries`.
    table.add(entries[i], i < long_names.size() ? long_names[i] : std::string_view());
  }
  return table;
}

std::string numbered_entry_text(int i) {
  char text[64];
  // Entry 41 gives N0041 and the size 42, right-aligned in seven columns.
  std::snprintf(text, sizeof text, "N%04d        %7d  01/02/90  03:04a", i, i + 1);
  return text;
}

}  // namespace vux::testing
