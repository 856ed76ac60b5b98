#include "disk/iso/iso_drive.h"

#include "platform/ascii.h"
#include "platform/name_list.h"

namespace vux {
namespace {

class iso_search final : public find_search {
 public:
  iso_search(std::shared_ptr<const iso_drive::folder> folder, std::optional<file_entry> label)
      : folder_(std::move(folder)), label_(label) {}

  bool next(file_entry& entry) override {
    if (label_) {
      entry = *label_;
      label_.reset();
      last_ = std::string::npos;
      return true;
    }
    while (at_ < folder_->shown.size()) {
      const std::size_t i = at_++;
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

 private:
  std::shared_ptr<const iso_drive::folder> folder_;
  std::optional<file_entry> label_;
  std::size_t at_ = 0;
  std::size_t last_ = std::string::npos;
};

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

// The label as DOS shows one: eleven characters, the last three after a dot.
std::optional<file_entry> label_entry(const std::string& label) {
  if (label.empty()) return std::nullopt;
  std::string text = label.substr(0, 11);
  for (char& c : text) {
    if (c == '\\' || c == '\n' || c == '\r') c = '_';
  }
  if (text.size() > 8) text = text.substr(0, 8) + "." + text.substr(8);
  file_entry entry;
  set_entry_name(entry, text);
  entry.attribute = attr_volume_label;
  entry.date = pack_dos_date(1980, 1, 1);
  return entry;
}

}  // namespace

iso_drive::iso_drive(std::unique_ptr<iso_volume> volume) : volume_(std::move(volume)) {}

std::shared_ptr<const iso_drive::folder> iso_drive::folder_of(const iso_directory& directory) {
  if (const auto known = folders_.find(directory.extent); known != folders_.end()) {
    return known->second;
  }
  auto made = std::make_shared<folder>();
  made->entries = volume_->list(directory);
  name_list names;
  std::vector<std::size_t> named;  // the entries that take part in the 8.3 names
  for (std::size_t i = 0; i < made->entries.size(); ++i) {
    const std::string& name = made->entries[i].name;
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
    const dos_stamp stamp = clock_.stamp_of(static_cast<std::time_t>(e.time));
    shown.date = stamp.date;
    shown.time = stamp.time;
  }
  for (std::size_t k = 0; k < named.size(); ++k) {
    const std::size_t i = named[k];
    set_entry_name(made->shown[i], shorts[k].view());
    const iso_entry& e = made->entries[i];
    if (!e.long_name.empty()) {
      made->long_names[i] = e.long_name;
    } else if (e.name != shorts[k].view()) {
      made->long_names[i] = e.name;  // a level 2 or 3 name that DOS sees by its alias
    }
  }
  folders_.emplace(directory.extent, made);
  return made;
}

std::optional<iso_directory> iso_drive::directory_of(std::span<const std::string> folders) {
  iso_directory at = volume_->root();
  std::string key;
  for (const std::string& name : folders) {
    std::string upper = name;
    upper_case_ascii(upper);
    key += '\\' + upper;
    auto known = resolved_.find(key);
    if (known == resolved_.end()) {
      const std::shared_ptr<const folder> parent = folder_of(at);
      std::optional<std::size_t> found;
      // The 8.3 name first, then the stored name.
      for (std::size_t i = 0; i < parent->entries.size() && !found; ++i) {
        if (same_name(parent->shown[i].name_view(), name)) found = i;
      }
      for (std::size_t i = 0; i < parent->entries.size() && !found; ++i) {
        if (same_name(parent->entries[i].name, name)) found = i;
      }
      std::optional<iso_directory> entered;
      if (found && parent->shown[*found].name[0] != '\0') {
        entered = volume_->enter(at, parent->entries[*found]);
      }
      known = resolved_.emplace(key, std::move(entered)).first;
    }
    if (!known->second) return std::nullopt;
    at = *known->second;
  }
  return at;
}

std::unique_ptr<find_search> iso_drive::open_search(std::span<const std::string> folders) {
  const std::optional<iso_directory> directory = directory_of(folders);
  if (!directory) return nullptr;
  std::optional<file_entry> label;
  if (folders.empty()) label = label_entry(volume_->label());
  return std::make_unique<iso_search>(folder_of(*directory), label);
}

std::optional<disk_space> iso_drive::free_space(std::span<const std::string>) {
  return disk_space{volume_->space_sectors(), 0, 1, iso_sector_bytes};
}

}  // namespace vux
