#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/file_entry.h"
#include "platform/name_list.h"

namespace vux {

/// One entry of a listing: the entry a search delivered, where the scan found it, and which of
/// its table's long names is its own.
struct listed_entry {
  file_entry entry;
  std::uint32_t place = 0;      // among the entries the scan kept, from 0: their directory order
  std::uint32_t long_name = 0;  // 1 + its index among the table's long names; 0 when it has none
};

/// The entry table: the entries a listing shows, in the order it shows them, each with its long
/// name. The entries lie in blocks of a fixed size, so that the table never copies itself as it
/// grows (a growing array would, at its last doubling, hold it one and a half times over); the
/// long names lie one after another in one buffer, so that an entry without one costs nothing
/// for it.
class entry_table {
 public:
  template <class value>
  class basic_iterator;
  using iterator = basic_iterator<listed_entry>;
  using const_iterator = basic_iterator<const listed_entry>;

  /// The entries one block holds, and its bytes: 160 KB.
  static constexpr std::size_t block_size = 4096;
  static constexpr std::size_t block_bytes = block_size * sizeof(listed_entry);

  /// Adds `entry` after the others at the next place, with `long_name` (none when empty).
  /// Throws std::bad_alloc when memory runs out, or when the table holds 2^32 - 1 entries or
  /// 4 GiB of long names already.
  void add(const file_entry& entry, std::string_view long_name = {});

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  listed_entry& operator[](std::size_t i) { return blocks_[i >> block_bits][i & block_mask]; }
  const listed_entry& operator[](std::size_t i) const {
    return blocks_[i >> block_bits][i & block_mask];
  }

  /// The long name of `listed`, an entry of this table; empty when it has none.
  std::string_view long_name(const listed_entry& listed) const {
    return listed.long_name == 0 ? std::string_view() : long_names_[listed.long_name - 1];
  }

  /// Random access over the entries in table order, for the sort; an add ends every iterator.
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

 private:
  static constexpr unsigned block_bits = 12;
  static_assert(block_size == std::size_t{1} << block_bits);
  static constexpr std::size_t block_mask = block_size - 1;

  std::vector<std::vector<listed_entry>> blocks_;  // each but the last full
  std::size_t size_ = 0;
  name_list long_names_;
};

template <class value>
class entry_table::basic_iterator {
  using block = std::conditional_t<std::is_const_v<value>, const std::vector<listed_entry>,
                                   std::vector<listed_entry>>;

 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = listed_entry;
  using difference_type = std::ptrdiff_t;
  using pointer = value*;
  using reference = value&;

  basic_iterator() = default;
  basic_iterator(block* blocks, difference_type at) : blocks_(blocks), at_(at) {}

  reference operator*() const {
    const auto i = static_cast<std::size_t>(at_);
    return blocks_[i >> block_bits][i & block_mask];
  }
  pointer operator->() const { return &**this; }
  reference operator[](difference_type n) const { return *(*this + n); }

  basic_iterator& operator++() {
    ++at_;
    return *this;
  }
  basic_iterator operator++(int) {
    basic_iterator before = *this;
    ++at_;
    return before;
  }
  basic_iterator& operator--() {
    --at_;
    return *this;
  }
  basic_iterator operator--(int) {
    basic_iterator before = *this;
    --at_;
    return before;
  }
  basic_iterator& operator+=(difference_type n) {
    at_ += n;
    return *this;
  }
  basic_iterator& operator-=(difference_type n) {
    at_ -= n;
    return *this;
  }
  friend basic_iterator operator+(basic_iterator it, difference_type n) { return it += n; }
  friend basic_iterator operator+(difference_type n, basic_iterator it) { return it += n; }
  friend basic_iterator operator-(basic_iterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const basic_iterator& a, const basic_iterator& b) {
    return a.at_ - b.at_;
  }
  friend bool operator==(const basic_iterator& a, const basic_iterator& b) {
    return a.at_ == b.at_;
  }
  friend auto operator<=>(const basic_iterator& a, const basic_iterator& b) {
    return a.at_ <=> b.at_;
  }

 private:
  block* blocks_ = nullptr;
  difference_type at_ = 0;
};

inline entry_table::iterator entry_table::begin() { return {blocks_.data(), 0}; }
inline entry_table::iterator entry_table::end() {
  return {blocks_.data(), static_cast<std::ptrdiff_t>(size_)};
}
inline entry_table::const_iterator entry_table::begin() const { return {blocks_.data(), 0}; }
inline entry_table::const_iterator entry_table::end() const {
  return {blocks_.data(), static_cast<std::ptrdiff_t>(size_)};
}

}  // namespace vux
