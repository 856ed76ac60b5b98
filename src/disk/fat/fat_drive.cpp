#include "disk/fat/fat_drive.h"

#include "platform/ascii.h"

namespace vux {
namespace {

// Folders kept beside the chain's, and subdirectories read and kept, before all but the
// chain are let go.
constexpr std::size_t kept_nodes = 1 << 16;
constexpr std::size_t kept_subfolders = 1 << 20;

class fat_search final : public find_search {
 public:
  fat_search(std::shared_ptr<fat_volume> volume, const fat_directory& directory)
      : volume_(std::move(volume)), cursor_(volume_->list(directory)) {}

  bool next(file_entry& entry) override {
    std::optional<fat_entry> found = cursor_.next();
    long_name_.clear();
    if (!found) return false;
    entry = found->entry;
    long_name_ = std::move(found->long_name);
    return true;
  }

  std::string_view long_name() const override { return long_name_; }

 private:
  std::string long_name_;
  std::shared_ptr<fat_volume> volume_;  // the cursor reads through it
  fat_directory_cursor cursor_;
};

bool leads_to_a_folder(const fat_entry& found) {
  const std::string_view name = found.entry.name_view();
  return (found.entry.attribute & attr_directory) != 0 &&
         (found.entry.attribute & attr_volume_label) == 0 && name != "." && name != "..";
}

std::string upper_cased(std::string_view name) {
  std::string upper(name);
  upper_case_ascii(upper);
  return upper;
}

}  // namespace

fat_drive::fat_drive(std::unique_ptr<fat_volume> volume)
    : volume_(std::move(volume)), chain_(0), directory_(volume_->root()) {
  nodes_.push_back({directory_.clusters.front(), std::nullopt});
}

std::optional<std::uint32_t> fat_drive::child_of(const std::string& upper) {
  const std::uint32_t parent = chain_.back();
  name_in_node key{parent, upper};
  if (const auto known = children_.find(key); known != children_.end()) {
    if (known->second < 0) return std::nullopt;
    return static_cast<std::uint32_t>(known->second);
  }
  if (!nodes_[parent].subfolders) {
    ++directory_reads_;
    subfolder_map found;
    auto cursor = volume_->list(directory_);
    while (const std::optional<fat_entry> entry = cursor.next()) {
      if (!leads_to_a_folder(*entry)) continue;
      // Of two equal names, the first is the one found.
      found.emplace(upper_cased(entry->entry.name_view()), *entry);
    }
    subfolders_kept_ += found.size();
    nodes_[parent].subfolders = std::move(found);
  }
  const subfolder_map& in_parent = *nodes_[parent].subfolders;
  const auto found = in_parent.find(upper);
  std::int64_t child = -1;
  if (found != in_parent.end() && volume_->enter_in_place(directory_, found->second)) {
    nodes_.push_back({directory_.clusters.back(), std::nullopt});
    directory_.clusters.pop_back();  // walk_to takes the step
    child = static_cast<std::int64_t>(nodes_.size() - 1);
  }
  children_.emplace(std::move(key), child);
  if (child < 0) return std::nullopt;
  return static_cast<std::uint32_t>(child);
}

void fat_drive::forget_nodes() {
  std::vector<folder_node> kept{{nodes_[0].cluster, std::nullopt}};
  std::unordered_map<name_in_node, std::int64_t, name_in_node_hash> links;
  std::uint32_t parent = 0;
  std::string_view path = chain_.path();
  for (std::size_t at = 1; at < chain_.size(); ++at) {
    const std::size_t cut = std::min(path.find('\\'), path.size());
    kept.push_back({nodes_[chain_[at]].cluster, std::nullopt});
    const auto kept_node = static_cast<std::uint32_t>(kept.size() - 1);
    links.emplace(name_in_node{parent, upper_cased(path.substr(0, cut))}, kept_node);
    chain_[at] = kept_node;
    parent = kept_node;
    path.remove_prefix(std::min(path.size(), cut + 1));
  }
  nodes_ = std::move(kept);
  children_ = std::move(links);
  subfolders_kept_ = 0;
}

bool fat_drive::walk_to(std::string_view path) {
  // Let go only here, never halfway down a path: the chain holds on to its folders.
  if (nodes_.size() > kept_nodes + chain_.size() || subfolders_kept_ > kept_subfolders) {
    forget_nodes();
  }
  std::string_view rest = chain_.cut_to_shared(path);
  directory_.clusters.resize(chain_.size());
  while (!rest.empty()) {
    const std::size_t cut = std::min(rest.find('\\'), rest.size());
    const std::string_view name = rest.substr(0, cut);
    const std::optional<std::uint32_t> child = child_of(upper_cased(name));
    if (!child) return false;
    chain_.push(name, *child);
    directory_.clusters.push_back(nodes_[*child].cluster);
    rest.remove_prefix(std::min(rest.size(), cut + 1));
  }
  return true;
}

std::unique_ptr<find_search> fat_drive::open_search_at(std::string_view path, find_detail) {
  if (!walk_to(path)) return nullptr;
  return std::make_unique<fat_search>(volume_, directory_);
}

std::unique_ptr<find_search> fat_drive::open_search(std::span<const std::string> folders) {
  return open_search_at(join_folder_path(folders), find_detail::full);
}

std::optional<disk_space> fat_drive::free_space(std::span<const std::string>) {
  return volume_->free_space();
}

}  // namespace vux
