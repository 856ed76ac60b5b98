#include "platform/host/folder_table.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/ascii.h"

namespace vux {

folder_table::folder_table(name_list names, std::vector<unsigned char> types,
                           std::optional<std::time_t> modified)
    : folder_table(std::move(names), std::move(types), modified, without_short_names{}) {
  make_short_names();
}

folder_table::folder_table(name_list names, std::vector<unsigned char> types,
                           std::optional<std::time_t> modified, without_short_names,
                           std::optional<folder_key> key)
    : names_(std::move(names)), types_(std::move(types)), modified_(modified), key_(key) {}

void folder_table::make_short_names() { shorts_ = assign_short_names(names_); }

void folder_table::build_lookup() const {
  for (std::uint32_t i = 0; i < names_.size(); ++i) {
    if (!shorts_[i].empty()) by_short_.push_back(i);
    by_folded_.push_back(i);
  }
  std::sort(by_short_.begin(), by_short_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return shorts_[a].view() < shorts_[b].view();
  });
  std::sort(by_folded_.begin(), by_folded_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const int order = compare_folded(names_[a], names_[b]);
    return order != 0 ? order < 0 : names_[a] < names_[b];
  });
  lookup_built_ = true;
}

std::optional<std::size_t> folder_table::find(std::string_view typed) const {
  if (typed.empty()) return std::nullopt;
  const std::string upper = upper_cased(typed);
  // A few names are looked through faster than sorted; most folders of a tree are small.
  constexpr std::size_t few_names = 16;
  if (names_.size() <= few_names) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (shorts_[i].view() == upper) return i;
    }
    std::optional<std::size_t> folded;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (compare_folded(names_[i], typed) != 0) continue;
      // Of host names alike but for case, the first in byte order, as the sorted look-up finds.
      if (!folded || names_[i] < names_[*folded]) folded = i;
    }
    return folded;
  }
  if (!lookup_built_) build_lookup();
  const auto by_short = std::lower_bound(
      by_short_.begin(), by_short_.end(), upper,
      [this](std::uint32_t i, const std::string& key) { return shorts_[i].view() < key; });
  if (by_short != by_short_.end() && shorts_[*by_short].view() == upper) return *by_short;
  const auto by_folded = std::lower_bound(
      by_folded_.begin(), by_folded_.end(), typed,
      [this](std::uint32_t i, std::string_view key) { return compare_folded(names_[i], key) < 0; });
  if (by_folded != by_folded_.end() && compare_folded(names_[*by_folded], typed) == 0) {
    return *by_folded;
  }
  return std::nullopt;
}

std::optional<std::size_t> folder_table::find_host(std::string_view host) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == host) return i;
  }
  return std::nullopt;
}

std::shared_ptr<const folder_table> read_folder(int fd, std::vector<std::uint64_t>& buffer,
                                                bool with_status,
                                                const names_read_hook& names_read) {
  // Straight from the descriptor: no second descriptor and no checks a DIR stream would make.
  constexpr std::size_t buffer_bytes = 32 * 1024;
  buffer.resize(buffer_bytes / 8);
  name_list names;
  std::vector<unsigned char> types;
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer.data(), buffer_bytes);
    if (got < 0) return nullptr;
    if (got == 0) break;
    const char* bytes = reinterpret_cast<const char*>(buffer.data());
    // Room for the whole batch at once: growing name by name would cost more than the reading.
    std::size_t batch = 0;
    for (ssize_t at = 0; at < got; ++batch) {
      at += reinterpret_cast<const struct dirent64*>(bytes + at)->d_reclen;
    }
    names.reserve_more(batch, static_cast<std::size_t>(got));
    reserve_at_least(types, types.size() + batch);
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(bytes + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (!names.add(name)) return nullptr;
      types.push_back(entry->d_type);
    }
  }
  // A large folder stays in the cache a while: give back what growing left over.
  if (types.capacity() > 4096) {
    names.shrink_to_fit();
    types.shrink_to_fit();
  }
  std::optional<std::time_t> modified;
  std::optional<folder_key> key;
  if (with_status) {
    struct stat st {};  // stays zero, and so dated 1980, when it cannot be read
    if (::fstat(fd, &st) == 0) {
      key =
          folder_key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }
    modified = st.st_mtime;
  }
  auto table = std::make_shared<folder_table>(std::move(names), std::move(types), modified,
                                              folder_table::without_short_names{}, key);
  if (names_read) names_read(table);
  table->make_short_names();
  return table;
}

}  // namespace vux
