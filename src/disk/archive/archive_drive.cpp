/*
 * Turns an archive's flat list of items into a tree and answers DOS searches and name lookups from
 * it. The tree is built once, its nodes linked by index, and is only read afterwards. A search or
 * lookup first walks to its folder through walk_, which asks walk_steps for each part of the path.
 * The folder's entries and name maps are then built on first need and stay with the walk's node,
 * where later calls find them.
 */
#include "disk/archive/archive_drive.h"

#include <unordered_map>
#include <variant>

#include "platform/ascii.h"
#include "platform/name_chars.h"
#include "platform/name_list.h"
#include "platform/short_names.h"

namespace vux {
namespace {

constexpr walk_bounds kept{1 << 16, 1 << 20};

class archive_search final : public find_search {
 public:
  // Shares ownership of the listing, so a search goes on even if the walk drops that folder. The
  // tree is only referred to, so a search must not outlive its drive.
  archive_search(std::shared_ptr<const archive_drive::folder> folder, const archive_tree& tree)
      : folder_(std::move(folder)), tree_(tree) {}

  bool next(file_entry& entry) override {
    if (at_ >= folder_->shown.size()) return false;
    entry = folder_->shown[at_++];
    return true;
  }

  std::string_view long_name() const override {
    // at_ is already one past the entry last delivered, hence the - 1 below; before the first
    // next() there is no entry to name.
    if (at_ == 0) return {};
    const std::string_view name = folder_->shown[at_ - 1].name_view();
    // The nodes behind these two are real folders, whose stored names must not appear as the long
    // names of the dots.
    if (name == "." || name == "..") return {};
    return tree_.nodes[folder_->nodes[at_ - 1]].name;
  }

 private:
  std::shared_ptr<const archive_drive::folder> folder_;
  const archive_tree& tree_;
  std::size_t at_ = 0;
};

bool acceptable_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return refused_in_long_name(static_cast<unsigned char>(c)); });
}

}  // namespace

archive_tree archive_tree::of(const std::vector<archive_item>& items) {
  archive_tree tree;
  // The root is node 0, with an empty name and itself as parent; listed() knows it by that number.
  tree.nodes.push_back({});
  tree.nodes.front().directory = true;
  // A child by its folder and stored name.
  std::unordered_map<std::string, std::uint32_t> children;
  // The parent's number holds no slash, so the first "/" ends it and two folders cannot share a
  // key. Names are compared byte for byte here: "A" and "a" in one folder are two nodes.
  const auto key = [](std::uint32_t parent, std::string_view name) {
    return std::to_string(parent) + '/' + std::string(name);
  };
  for (std::size_t index = 0; index < items.size(); ++index) {
    const archive_item& item = items[index];
    std::vector<std::string_view> parts;
    bool refused = false;
    std::string_view rest = item.path;
    while (!rest.empty()) {
      // Without a separator find_first_of gives npos, which is capped to the rest. For "a/b" the
      // first cut is 1 and leaves "b"; the second takes "b" and removes min(1, 2) = 1 character,
      // which ends the loop.
      const std::size_t cut = std::min(rest.find_first_of("/\\"), rest.size());
      const std::string_view part = rest.substr(0, cut);
      rest.remove_prefix(std::min(rest.size(), cut + 1));
      if (part.empty() || part == ".") continue;
      if (!acceptable_name(part)) refused = true;
      parts.push_back(part);
    }
    // The whole path is judged before a node is made, so "a/../g.txt" does not leave a folder "a"
    // behind. Paths such as "" or "./" have no parts and end here too.
    if (refused || parts.empty()) continue;
    std::uint32_t parent = 0;
    for (std::size_t i = 0; i < parts.size() && !refused; ++i) {
      const bool last = i + 1 == parts.size();
      const bool directory = !last || item.directory;
      const std::string name_key = key(parent, parts[i]);
      const auto found = children.find(name_key);
      if (found != children.end()) {
        node& there = tree.nodes[found->second];
        // A folder recorded after a file in it takes its own date; a name taken otherwise
        // keeps the first item that took it.
        if (!there.directory || !directory) {
          // With "d.txt" held as a file, "d.txt/inner" stops at its first part, and so does a
          // second "d.txt".
          refused = true;
        } else if (last && !there.item) {
          // Only a folder that was implied so far takes the item; a second record of the same
          // folder changes nothing.
          there.item = index;
          there.mtime = item.mtime;
          there.read_only = item.read_only;
        }
        parent = found->second;
        continue;
      }
      const auto id = static_cast<std::uint32_t>(tree.nodes.size());
      node made;
      made.name = std::string(parts[i]);
      made.parent = parent;
      made.directory = directory;
      if (last) {
        made.item = index;
        made.size = directory ? 0 : item.size;
        made.mtime = item.mtime;
        made.read_only = item.read_only;
      } else {
        made.mtime = item.mtime;  // an implied folder takes the date of what it holds
      }
      tree.nodes.push_back(std::move(made));
      // The parent is reached by index again after the push, since push_back may move the nodes
      // and leave earlier references dangling.
      tree.nodes[parent].children.push_back(id);
      children.emplace(name_key, id);
      parent = id;
    }
  }
  return tree;
}

archive_drive::archive_drive(archive_tree tree, std::uint64_t archive_size)
    : tree_(std::move(tree)),
      archive_size_(archive_size),
      walk_(folder_node{0, nullptr}, {}, kept) {}

std::shared_ptr<const archive_drive::folder> archive_drive::listed(folder_node& at) {
  if (at.listed) return at.listed;
  auto made = std::make_shared<folder>();
  const archive_tree::node& here = tree_.nodes[at.node];
  const auto add = [&](std::string_view name, const archive_tree::node& n, std::uint32_t id) {
    file_entry entry;
    set_entry_name(entry, name);
    entry.attribute = n.directory ? attr_directory : attr_archive;
    if (n.read_only) entry.attribute |= attr_read_only;
    // The stored name is tested, not the 8.3 name being shown.
    if (!n.name.empty() && n.name.front() == '.' && name != "." && name != "..") {
      entry.attribute |= attr_hidden;
    }
    entry.size = n.directory ? 0 : static_cast<std::int64_t>(n.size);
    const dos_stamp stamp = clock_.stamp_of(static_cast<std::time_t>(n.mtime));
    entry.date = stamp.date;
    entry.time = stamp.time;
    made->shown.push_back(entry);
    made->nodes.push_back(id);
  };
  if (at.node != 0) {
    add(".", here, at.node);
    add("..", tree_.nodes[here.parent], here.parent);
    // The dots get the bare folder attribute, which drops a read-only or other bit that add() took
    // from the folder they stand for.
    for (std::size_t i = 0; i < 2; ++i) made->shown[i].attribute = attr_directory;
  }
  name_list names;
  // Every child is added, in order, because the loop below takes shorts[i] as the name of
  // children[i].
  for (const std::uint32_t child : here.children) names.add(tree_.nodes[child].name);
  const std::vector<short_name> shorts = assign_short_names(names);
  for (std::size_t i = 0; i < here.children.size() && i < shorts.size(); ++i) {
    // A child left without a short name is neither shown nor put into the maps, so its stored name
    // does not find it either.
    if (shorts[i].empty()) continue;
    const std::uint32_t child = here.children[i];
    add(shorts[i].view(), tree_.nodes[child], child);
    made->by_short_name.emplace(upper_cased(shorts[i].view()), child);
    // Of two stored names alike but for case, the first is the one found.
    made->by_stored_name.emplace(upper_cased(tree_.nodes[child].name), child);
  }
  at.listed = made;
  walk_.weigh(made->shown.size());
  return made;
}

std::optional<std::uint32_t> archive_drive::child_named(folder_node& at, std::string_view name) {
  const std::shared_ptr<const folder> shown = listed(at);
  const std::string folded = upper_cased(name);
  for (const auto* names : {&shown->by_short_name, &shown->by_stored_name}) {
    if (const auto found = names->find(folded); found != names->end()) return found->second;
  }
  return std::nullopt;
}

// The walk's questions, answered from the tree.
struct archive_drive::walk_steps {
  archive_drive& drive;

  std::optional<folder_node> find(std::string_view name) {
    const std::optional<std::uint32_t> child = drive.child_named(drive.walk_.deepest(), name);
    // A file ends the walk just as a missing name does, so no path leads through one.
    if (!child || !drive.tree_.nodes[*child].directory) return std::nullopt;
    return folder_node{*child, nullptr};
  }
  std::monostate enter(walk::node_id) { return {}; }
  void cut() {}
  // Passes on the node's number without its listing, so what is kept holds no entries; listed()
  // builds them again when they are needed.
  folder_node kept(const folder_node& node) { return {node.node, nullptr}; }
};

std::unique_ptr<find_search> archive_drive::open_search(std::string_view path, find_detail) {
  walk_steps steps{*this};
  if (!walk_.walk_to(path, steps)) return nullptr;
  return std::make_unique<archive_search>(listed(walk_.deepest()), tree_);
}

std::optional<std::uint32_t> archive_drive::node_of(std::string_view path) {
  const std::size_t cut = path.rfind('\\');
  // "LONGFO~1\README~1.TXT" splits into the folder "LONGFO~1" and the name "README~1.TXT"; a path
  // without a backslash is a name in the root.
  const std::string_view above =
      cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  walk_steps steps{*this};
  if (!walk_.walk_to(above, steps)) return std::nullopt;
  // An empty name, as after a trailing backslash, stands for the folder walked to.
  if (name.empty()) return walk_.deepest().node;
  return child_named(walk_.deepest(), name);
}

std::optional<disk_space> archive_drive::free_space(std::span<const std::string>) {
  // Bytes of one, so that the total is the archive's size to the byte.
  return disk_space{archive_size_, 0, 1, 1};
}

}  // namespace vux
