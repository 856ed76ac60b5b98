#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/host/folder_table.h"
#include "platform/host/host_entry.h"

namespace vux {

/// Reads the status of each entry of a folder, in the folder's order, a window ahead of the
/// one who takes them: on a few threads of its own, each filling the next slice of the
/// window, or on the taker's thread alone. The window is bounded, so a folder of any size
/// costs the same memory. No thread outlives the reader, and none takes a signal.
class status_reader {
 public:
  /// Starts on the entries of `names` in the folder open on `dir_fd`, with `threads` threads
  /// besides the taker's, at most `window` slices of 64 entries ahead of the taker. REQUIRES:
  /// `dir_fd` stays open while the reader is; window >= 1.
  status_reader(int dir_fd, std::shared_ptr<const folder_table> names, unsigned threads,
                std::uint32_t window = default_window);

  /// 524,288 entries: a large folder's statuses can be read while its 8.3 names are made.
  static constexpr std::uint32_t default_window = 8192;
  ~status_reader();
  status_reader(const status_reader&) = delete;
  status_reader& operator=(const status_reader&) = delete;

  /// The status of the next entry, entry 0 first. REQUIRES: fewer calls than entries.
  const host_status& next();

  /// How many threads to read the status of a folder of `entries` with, besides the taker's,
  /// on a machine where the process may run on `cpus` processors: none for a small folder,
  /// where starting them costs more than they save, and none on one processor.
  static unsigned threads_for(std::size_t entries, unsigned cpus);

 private:
  struct shared;

  static void work(shared& state);

  std::unique_ptr<shared> state_;
  std::vector<std::thread> threads_;
  std::size_t taken_ = 0;
};

/// The processors this process may run on.
unsigned usable_cpus();

}  // namespace vux
