#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vux {

/// True for a VFAT long-name slot: attribute 0Fh, neither free nor deleted.
bool is_long_name_slot(std::span<const std::uint8_t, 32> slot);

/// Gathers the VFAT long-name slots that come before a short entry, in the order a walk of
/// the directory meets them, and gives that entry its long name when they form one whole
/// sequence for it: the first slot marked last and numbered n (1-20), then n-1 down to 1,
/// each with the checksum of the short name that follows, the UTF-16 text well formed, no
/// control character, slash or backslash, ended by a NUL and FFFFh padding in the last slot
/// or filling it. A broken or orphaned sequence gives none.
class fat_long_name {
 public:
  /// Takes one long-name slot. REQUIRES: is_long_name_slot(slot).
  void add(std::span<const std::uint8_t, 32> slot);

  /// Breaks the sequence: a deleted slot lies between.
  void reset() {
    slots_ = 0;
    next_order_ = 0;
  }

  /// The long name of the short entry `slot`, as UTF-8; empty when the slots gathered do
  /// not form one for it. Starts a new sequence.
  std::string take(std::span<const std::uint8_t, 32> slot);

 private:
  std::array<std::uint16_t, 20 * 13> units_{};
  int slots_ = 0;       // how many the sequence has
  int next_order_ = 0;  // the order number that must come next; 0 when there is no sequence
  std::uint8_t checksum_ = 0;
};

}  // namespace vux
