/*
 * Serves a drive from a table of folders that refer to one another by index. Adding a path extends
 * the table. Opening a search lets the walk resolve the path, with walk_steps looking up names in
 * the table, and then copies the entries of the folder reached. The walk lives as long as the
 * drive, so what one search made it remember can spare a later one its lookups.
 */
#include "support/memory_drive.h"

#include <utility>
#include <variant>

#include "platform/ascii.h"

namespace vux::testing {
namespace {

// Delivers a copy of a folder's entries, taken when the search opens.
class memory_search final : public find_search {
 public:
  explicit memory_search(std::vector<std::pair<file_entry, std::string>> entries)
      : entries_(std::move(entries)) {}

  bool next(file_entry& entry) override {
    if (at_ >= entries_.size()) return false;
    entry = entries_[at_++].first;
    return true;
  }

  std::string_view long_name() const override {
    // `at_` already points past the entry last delivered, hence the step back. The view refers to
    // the search's own copy and ends with the search.
    return at_ == 0 ? std::string_view() : entries_[at_ - 1].second;
  }

 private:
  std::vector<std::pair<file_entry, std::string>> entries_;  // with their long names
  std::size_t at_ = 0;
};

file_entry dot_entry(std::string_view name) {
  file_entry entry;
  entry.attribute = attr_directory;
  set_entry_name(entry, name);
  return entry;
}

}  // namespace

// The walk's questions, answered from the folders in memory.
struct memory_drive::walk_steps {
  memory_drive& drive;

  std::optional<std::size_t> find(std::string_view name) {
    // Counted before the entries are compared, so a name that isn't found counts as well.
    ++drive.lookups_;
    for (const entry& e : drive.folders_[drive.walk_.deepest()].entries) {
      const bool folder =
          (e.shown.attribute & attr_directory) != 0 && (e.shown.attribute & attr_volume_label) == 0;
      // Files and volume labels are passed over even when their name matches, so a path can't lead
      // through them.
      if (folder && same_folded(e.shown.name_view(), name)) return e.folder;
    }
    return std::nullopt;
  }
  std::monostate enter(walk::node_id) { return {}; }
  void cut() {}
  std::size_t kept(std::size_t folder) { return folder; }
};

// The table starts with one empty folder, the root, whose index 0 is also the walk's first node.
memory_drive::memory_drive(walk_bounds bounds) : folders_(1), walk_(0, {}, bounds) {}

void memory_drive::add(std::string_view path, std::uint8_t attribute, std::int64_t size,
                       std::string long_name) {
  std::size_t at = 0;
  for (;;) {
    // Each pass takes one name off the path: "SUB\README.TXT" first finds or makes SUB as a
    // directory, then adds README.TXT to it with the caller's attribute and size.
    const std::size_t cut = path.find('\\');
    const std::string_view name = path.substr(0, cut);
    const bool last = cut == std::string_view::npos;
    std::vector<entry>& entries = folders_[at].entries;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < entries.size() && !found; ++i) {
      if (same_folded(entries[i].shown.name_view(), name)) found = i;
    }
    if (!found) {
      entry made;
      set_entry_name(made.shown, name);
      made.shown.attribute = last ? attribute : attr_directory;
      if (last) {
        made.shown.size = size;
        made.long_name = std::move(long_name);
      }
      if ((made.shown.attribute & attr_directory) != 0) {
        // The index is taken before the table grows, so it is that of the folder appended next.
        made.folder = folders_.size();
        folders_.emplace_back();
      }
      folders_[at].entries.push_back(std::move(made));
      found = folders_[at].entries.size() - 1;
    }
    // An entry that was already there is left as it is; the attribute, size and long name given
    // for it are not applied.
    if (last) return;
    at = folders_[at].entries[*found].folder;
    path.remove_prefix(cut + 1);
  }
}

std::unique_ptr<find_search> memory_drive::open_search(std::string_view path, find_detail) {
  walk_steps steps{*this};
  if (!walk_.walk_to(path, steps)) return nullptr;
  std::vector<std::pair<file_entry, std::string>> entries;
  // More than one level means a folder below the root, and only those hold the two dot entries.
  if (walk_.levels() > 1) {
    entries.emplace_back(dot_entry("."), "");
    entries.emplace_back(dot_entry(".."), "");
  }
  for (const entry& e : folders_[walk_.deepest()].entries)
    entries.emplace_back(e.shown, e.long_name);
  return std::make_unique<memory_search>(std::move(entries));
}

std::optional<disk_space> memory_drive::free_space(std::span<const std::string>) {
  return disk_space{1000, 500, 1, 512};
}

}  // namespace vux::testing
