#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/name_list.h"
#include "platform/short_names.h"

namespace vux {

/// What is known of one host folder: its names in the folder's own order, the type of each as
/// the directory read gave it (a d_type), and the 8.3 name of each.
class folder_table {
 public:
  /// REQUIRES: `types` has one element per name; no name is "." or "..".
  folder_table(name_list names, std::vector<unsigned char> types,
               std::optional<std::time_t> modified = std::nullopt);

  // The same, the 8.3 names left to make_short_names.
  struct without_short_names {};
  folder_table(name_list names, std::vector<unsigned char> types,
               std::optional<std::time_t> modified, without_short_names,
               std::optional<folder_key> key = std::nullopt);
  void make_short_names();

  /// When the folder itself was last changed, as it was when read; nothing when not read.
  std::optional<std::time_t> modified() const { return modified_; }
  /// The folder's device and node, read with its date; nothing when that was not read.
  std::optional<folder_key> key() const { return key_; }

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
  std::optional<std::time_t> modified_;
  std::optional<folder_key> key_;
  // Sorted indices, built on the first lookup: most folders are only listed.
  mutable std::vector<std::uint32_t> by_short_;
  mutable std::vector<std::uint32_t> by_folded_;
  mutable bool lookup_built_ = false;
};

/// Called with a table whose names and types are read, before its 8.3 names are made; its
/// names and types may be read on other threads from then on.
using names_read_hook = std::function<void(const std::shared_ptr<const folder_table>&)>;

/// Reads the folder open on `fd`, which stays open, and its own status when
/// `with_status` (a tree walk needs only the names). Nothing when it cannot be read whole.
/// `buffer` is scratch space, kept by the caller so that reading many folders does not
/// allocate it each time. `names_read`, when given, can start work on the names while the
/// 8.3 names, which take a while in a large folder, are made. REQUIRES: `fd` was opened for
/// reading and stands at the folder's start.
std::shared_ptr<const folder_table> read_folder(int fd, std::vector<std::uint64_t>& buffer,
                                                bool with_status = true,
                                                const names_read_hook& names_read = {});

}  // namespace vux
