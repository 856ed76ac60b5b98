#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "disk/source/byte_source.h"

namespace vux {

/// Bytes written once, in order, then read back as a source: held in memory up to
/// `memory_bound` bytes, and beyond it in a temporary file in `folder` that no name leads to
/// (O_TMPFILE, or a file made and unlinked at once), gone with the source.
class spooled_bytes {
 public:
  spooled_bytes(std::uint64_t memory_bound, std::string folder);
  ~spooled_bytes();
  spooled_bytes(const spooled_bytes&) = delete;
  spooled_bytes& operator=(const spooled_bytes&) = delete;

  /// Appends `bytes`. False, with why in problem(), when the temporary file cannot be made
  /// or take them (its file system full, above all).
  bool append(std::span<const std::uint8_t> bytes);
  const std::string& problem() const { return problem_; }
  std::uint64_t size() const { return size_; }

  /// The bytes written, as a source. REQUIRES: no append failed; called once.
  std::unique_ptr<byte_source> finish();

 private:
  bool spill();

  std::uint64_t memory_bound_;
  std::string folder_;
  std::vector<std::uint8_t> memory_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string problem_;
};

/// The folder for temporary files: $TMPDIR when it is set, otherwise /tmp.
std::string temporary_folder();

}  // namespace vux
