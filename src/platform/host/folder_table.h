#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/name_list.h"
#include "platform/short_names.h"

namespace vux {

/// What is known of one host folder: its names in the folder's own order, the type of each as
/// the directory read gave it (a d_type), and the 8.3 name of each.
class folder_table {
 public:
  /// REQUIRES: `types` has one element per name; no name is "." or "..".
  folder_table(name_list names, std::vector<unsigned char> types, std::time_t modified = 0);

  /// When the folder itself was last changed, as it was when read; 0 when unknown.
  std::time_t modified() const { return modified_; }

  std::size_t size() const { return names_.size(); }
  std::string_view host_name(std::size_t i) const { return names_[i]; }
  const char* host_c_str(std::size_t i) const { return names_.c_str(i); }
  unsigned char type(std::size_t i) const { return types_[i]; }
  /// Empty when the folder had no 8.3 name left for it.
  std::string_view short_name_of(std::size_t i) const { return shorts_[i].view(); }

  /// The entry a typed path component names: the one with that 8.3 name, else the first in
  /// byte order whose host name it is when letters a-z count as A-Z.
  std::optional<std::size_t> find(std::string_view typed) const;

  /// The entry whose host name is exactly `host`.
  std::optional<std::size_t> find_host(std::string_view host) const;

 private:
  void build_lookup() const;

  name_list names_;
  std::vector<unsigned char> types_;
  std::vector<short_name> shorts_;
  std::time_t modified_;
  // Sorted indices, built on the first lookup: most folders are only listed.
  mutable std::vector<std::uint32_t> by_short_;
  mutable std::vector<std::uint32_t> by_folded_;
  mutable bool lookup_built_ = false;
};

/// Reads the folder open on `fd`, which stays open, and its own status. Nothing when it cannot
/// be read whole.
/// `buffer` is scratch space, kept by the caller so that reading many folders does not
/// allocate it each time. REQUIRES: `fd` was opened for reading and has not been read from.
std::shared_ptr<const folder_table> read_folder(int fd, std::vector<std::uint64_t>& buffer);

}  // namespace vux
