#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vux {

/// Makes room for `size` elements in `container`, at least doubling what it has when it has
/// to grow, so that making room batch by batch stays linear.
template <class Container>
void reserve_at_least(Container& container, std::size_t size) {
  if (size > container.capacity()) container.reserve(std::max(size, 2 * container.capacity()));
}

/// Host names packed into one buffer, each NUL-terminated, so that a folder of a million
/// names costs little more than their bytes.
class name_list {
 public:
  /// Appends `name`. False, and nothing added, when the buffer would pass 4 GiB.
  bool add(std::string_view name) {
    if (bytes_.size() + name.size() + 1 > std::numeric_limits<std::uint32_t>::max()) return false;
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(name);
    bytes_.push_back('\0');
    return true;
  }

  /// Makes room for `more` names of `bytes` bytes in all beyond those held.
  void reserve_more(std::size_t more, std::size_t bytes) {
    reserve_at_least(starts_, starts_.size() + more);
    reserve_at_least(bytes_, bytes_.size() + bytes + more);
  }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }

  std::string_view operator[](std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[i], end - starts_[i] - 1);
  }

  /// The name as a C string, for the calls of the host.
  const char* c_str(std::size_t i) const { return bytes_.data() + starts_[i]; }

  void shrink_to_fit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace vux
