/*
 * Shows an ISO 9660 volume as a DOS drive. A path is walked first: the walk keeps the chain of
 * directories, while `directory_` follows its deepest one and holds the extents that lead there.
 * That directory is listed on first need into a shared folder, which serves both the lookup of the
 * next name and the searches handed out. A search therefore keeps its listing even when the walk
 * has moved on or let the node go.
 */
#include "disk/iso/iso_drive.h"

#include <variant>

#include "platform/ascii.h"
#include "platform/name_chars.h"
#include "platform/name_list.h"

namespace vux {
namespace {

// Directories listed and kept beside the chain's, and the entries they hold, before all but
// the chain are let go.
constexpr walk_bounds kept{1 << 16, 1 << 20};

class iso_search final : public find_search {
 public:
  iso_search(std::shared_ptr<const iso_drive::folder> folder, std::optional<file_entry> label,
             std::uint64_t extent)
      : folder_(std::move(folder)), label_(label), key_{0, extent} {}

  bool next(file_entry& entry) override {
    if (label_) {
      entry = *label_;
      label_.reset();
      last_ = std::string::npos;
      return true;
    }
    while (at_ < folder_->shown.size()) {
      const std::size_t i = at_++;
      // An entry without an 8.3 name keeps its slot, so that one index serves `shown` and
      // `long_names` alike; it is passed over here.
      if (folder_->shown[i].name[0] == '\0') continue;
      entry = folder_->shown[i];
      last_ = i;
      return true;
    }
    last_ = std::string::npos;
    return false;
  }

  std::string_view long_name() const override {
    return last_ == std::string::npos ? std::string_view() : folder_->long_names[last_];
  }
  std::optional<folder_key> key() const override { return key_; }

 private:
  std::shared_ptr<const iso_drive::folder> folder_;
  std::optional<file_entry> label_;
  std::size_t at_ = 0;
  // The entry last delivered; npos before the first, after the label and at the end, where there
  // is no long name to give.
  std::size_t last_ = std::string::npos;
  folder_key key_;  // the directory's extent
};

// The label as DOS shows one: eleven characters, the last three after a dot.
std::optional<file_entry> label_entry(const std::string& label) {
  if (label.empty()) return std::nullopt;
  std::string text = label.substr(0, 11);
  mend_stored_short_name(text);
  // "TEST DISC" has nine characters, so it becomes "TEST DIS.C"; one of eight or fewer gets no
  // dot.
  if (text.size() > 8) text = text.substr(0, 8) + "." + text.substr(8);
  file_entry entry;
  set_entry_name(entry, text);
  entry.attribute = attr_volume_label;
  entry.date = pack_dos_date(1980, 1, 1);
  return entry;
}

// The entries of `directory` as find first delivers them.
std::shared_ptr<const iso_drive::folder> list_folder(const iso_volume& volume, local_clock& clock,
                                                     const iso_directory& directory) {
  auto made = std::make_shared<iso_drive::folder>();
  made->entries = volume.list(directory);
  name_list names;
  std::vector<std::size_t> named;  // the entries that take part in the 8.3 names
  for (std::size_t i = 0; i < made->entries.size(); ++i) {
    const std::string& name = made->entries[i].name;
    // The dot entries stay out, so that they are not aliased. An entry that `names` refuses keeps
    // an empty 8.3 name.
    if (name != "." && name != ".." && names.add(name)) named.push_back(i);
  }
  const std::vector<short_name> shorts = assign_short_names(names);
  made->shown.resize(made->entries.size());
  made->long_names.resize(made->entries.size());
  for (std::size_t i = 0; i < made->entries.size(); ++i) {
    const iso_entry& e = made->entries[i];
    file_entry& shown = made->shown[i];
    const bool is_directory = (e.flags & iso_flag_directory) != 0;
    if (e.name == "." || e.name == "..") set_entry_name(shown, e.name);
    shown.attribute = is_directory ? attr_directory : attr_read_only;
    if ((e.flags & iso_flag_hidden) != 0) shown.attribute |= attr_hidden;
    shown.size = is_directory ? 0 : static_cast<std::int64_t>(e.size);
    const dos_stamp stamp = clock.stamp_of(static_cast<std::time_t>(e.time));
    shown.date = stamp.date;
    shown.time = stamp.time;
  }
  // `shorts` runs parallel to `named`, not to the entries: shorts[k] belongs to entry named[k].
  for (std::size_t k = 0; k < named.size(); ++k) {
    const std::size_t i = named[k];
    set_entry_name(made->shown[i], shorts[k].view());
    const iso_entry& e = made->entries[i];
    // The volume's long name goes first. Otherwise the stored name is kept when it differs from
    // the 8.3 name, case included: "plain.txt" shown as PLAIN.TXT has a long name, "TOP.TXT" has
    // none.
    if (!e.long_name.empty()) {
      made->long_names[i] = e.long_name;
    } else if (e.name != shorts[k].view()) {
      made->long_names[i] = e.name;  // a level 2 or 3 name that DOS sees by its alias
    }
  }
  return made;
}

// What a node keeps of a directory: the chain holds the extents that lead to it.
iso_directory without_path(iso_directory directory) {
  directory.path = {};
  return directory;
}

// Where the walk stands: `at` takes the place of `node`, keeping the path that leads there.
void stand_at(iso_directory& at, const iso_directory& node) {
  at.extent = node.extent;
  at.size = node.size;
  at.joliet_extent = node.joliet_extent;
  at.joliet_size = node.joliet_size;
}

}  // namespace

// `volume_` has to stay declared before `walk_` and `directory_`, as both are made from its root.
iso_drive::iso_drive(std::unique_ptr<iso_volume> volume)
    : volume_(std::move(volume)),
      walk_(folder_node{without_path(volume_->root()), nullptr}, {}, kept),
      directory_(volume_->root()) {}

// The walk's questions, answered from the volume's directories.
struct iso_drive::walk_steps {
  iso_drive& drive;

  // Looks one name up in the deepest directory. Each pass covers the whole directory before the
  // next begins, so the 8.3 name of a late entry wins over the stored name of an early one.
  std::optional<folder_node> find(std::string_view name) {
    const std::shared_ptr<const folder> parent = drive.deepest_folder();
    std::optional<std::size_t> found;
    // The 8.3 name first, then the stored name, then the long name.
    for (std::size_t i = 0; i < parent->entries.size() && !found; ++i) {
      if (same_folded(parent->shown[i].name_view(), name)) found = i;
    }
    for (std::size_t i = 0; i < parent->entries.size() && !found; ++i) {
      if (same_folded(parent->entries[i].name, name)) found = i;
    }
    for (std::size_t i = 0; i < parent->entries.size() && !found; ++i) {
      const std::string& long_name = parent->long_names[i];
      if (!long_name.empty() && same_folded(long_name, name)) found = i;
    }
    // An entry found by its stored or long name but lacking an 8.3 name is refused, since a search
    // does not show it either.
    if (!found || parent->shown[*found].name[0] == '\0') return std::nullopt;
    // `directory_` goes along with the extents above it, by which a directory that leads back up
    // can be told.
    std::optional<iso_directory> entered =
        drive.volume_->enter(drive.directory_, parent->entries[*found]);
    if (!entered) return std::nullopt;
    return folder_node{without_path(std::move(*entered)), nullptr};
  }

  // Goes one level down. The node's own path was emptied by without_path, so the child's extent is
  // added to the path here.
  std::monostate enter(walk::node_id node) {
    const iso_directory& child = drive.walk_.node(node).directory;
    drive.directory_.path.push_back(child.extent);
    stand_at(drive.directory_, child);
    return {};
  }

  // Runs once the chain has been shortened: the path keeps one extent for each level, the root's
  // included, so two levels leave two extents.
  void cut() {
    drive.directory_.path.resize(drive.walk_.levels());
    stand_at(drive.directory_, drive.walk_.deepest().directory);
  }

  // The copy goes without its listing; deepest_folder makes it anew when it is next needed.
  folder_node kept(const folder_node& node) { return {node.directory, nullptr}; }
};

bool iso_drive::walk_to(std::string_view path) {
  walk_steps steps{*this};
  return walk_.walk_to(path, steps);
}

std::shared_ptr<const iso_drive::folder> iso_drive::deepest_folder() {
  folder_node& node = walk_.deepest();
  // Listed and weighed once per node, so that the entries are not counted twice against the bound
  // in `kept`.
  if (!node.listed) {
    node.listed = list_folder(*volume_, clock_, directory_);
    walk_.weigh(node.listed->entries.size());
  }
  return node.listed;
}

std::unique_ptr<find_search> iso_drive::open_search(std::string_view path, find_detail) {
  // The walk has to come first, as deepest_folder and `directory_` speak of wherever it stands.
  if (!walk_to(path)) return nullptr;
  std::optional<file_entry> label;
  // One level means the chain is the root alone; below it no label is delivered.
  if (walk_.levels() == 1) label = label_entry(volume_->label());
  return std::make_unique<iso_search>(deepest_folder(), label, directory_.extent);
}

std::optional<disk_space> iso_drive::free_space(std::span<const std::string>) {
  // One sector makes one cluster: a volume of 40 sectors has 40 clusters, none of them free.
  return disk_space{volume_->space_sectors(), 0, 1, iso_sector_bytes};
}

}  // namespace vux
