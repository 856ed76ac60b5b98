#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "platform/host/folder_table.h"
#include "platform/host/host_entry.h"
#include "platform/host/release_queue.h"
#include "platform/unique_fd.h"

namespace vux {

/// A folder read ahead of a walk: open, its names read, and its entries' statuses where asked.
struct folder_read_ahead {
  std::shared_ptr<const unique_fd> fd;        // null when it could not be opened
  bool readable = false;                      // fd may be read, not only searched
  std::shared_ptr<const folder_table> names;  // null when it could not be read
  std::vector<host_status> statuses;          // one a name, when read; else empty
  read_plan plan;                             // as asked; the folders below asked by it
};

/// Reads the folders a walk names ahead of it, on threads of its own, the first in the walk's
/// order first:
/// each folder is opened from its parent's descriptor, its names and 8.3 names read, and,
/// where asked and the folder is not large, the status of each entry; then kept until the
/// walk takes it. The folders below one read, which the walk will go into by its plan, are
/// asked for at once, so that the threads run ahead of the walk down the tree too. Few folders are
/// kept at a time (a few for each thread, and about a million names in all), so that reading ahead
/// costs a bounded memory whatever the tree. No thread outlives the reader, and none takes a
/// signal.
class folder_reader {
 public:
  explicit folder_reader(unsigned threads);
  ~folder_reader();
  folder_reader(const folder_reader&) = delete;
  folder_reader& operator=(const folder_reader&) = delete;

  /// Asks for the folder `name` (one host name) of the folder open on `parent`, to be taken
  /// under `key` (its host path from the drive's root), read as `plan` says. A key asked
  /// already is not asked again.
  void ask(std::string key, std::shared_ptr<const unique_fd> parent, std::string name,
           const read_plan& plan, std::string place);

  /// The folder asked under `key`, waiting while a thread reads it; nothing when it was not
  /// asked or no thread has started on it (then it is asked no more), or when it could not be
  /// opened.
  std::optional<folder_read_ahead> take(std::string_view key);

  /// Whether the folder `i` of `names`, read ahead by `plan`, had the folder below asked for
  /// too: a folder the directory read tells for sure, hidden only by its dot where entered.
  static bool asks_below(const folder_table& names, std::size_t i, const read_plan& plan);

  /// How many folders read ahead may be kept open at a time, by the process's limit of open
  /// files; none where it cannot be told.
  static std::size_t descriptors_to_keep();

  /// Reads on `threads` threads from now on, where that is more than so far.
  void grow(unsigned threads);

  /// Folders read so far, and of those the ones whose names took over `slow_read` to read.
  std::size_t reads() const { return reads_.load(std::memory_order_relaxed); }
  std::size_t slow_reads() const { return slow_reads_.load(std::memory_order_relaxed); }
  static constexpr std::chrono::microseconds slow_read{40};

  /// Folders with more entries than this have their statuses read when they are searched,
  /// on the status reader's threads, rather than ahead.
  static constexpr std::size_t most_statuses_ahead = 4096;

 private:
  struct request {
    std::shared_ptr<const unique_fd> parent;
    std::string name;
    read_plan plan;
    std::string place;  // in the walk (append_walk_place)
    enum class stage { asked, reading, read };
    std::atomic<stage> at{stage::asked};
    folder_read_ahead result;
  };

  void work();
  bool may_start() const;
  bool may_wake() const;
  // The folders below the one read under `key` that the walk will go into, to be asked for,
  // added to `found`.
  struct below {
    std::string key;
    std::string name;
    std::string place;
  };
  static void folders_below(const std::string& key, const folder_read_ahead& read,
                            const read_plan& plan, const std::string& place,
                            std::vector<below>& found);
  // REQUIRES: the lock is held.
  bool add(std::string key, std::shared_ptr<const unique_fd> parent, std::string name,
           const read_plan& plan, std::string place);

  std::mutex mutex_;
  std::condition_variable work_;      // the threads sleep here when there is nothing to read
  std::condition_variable read_;      // the walk sleeps here if a folder takes long
  const request* awaited_ = nullptr;  // what the walk waits for
  unsigned idle_ = 0;                 // threads waiting for work
  std::unordered_map<std::string, request> requests_;
  std::set<std::pair<std::string, std::string>> asked_;  // by place, not yet started
  // Nodes of both let go, to be used again. REQUIRES (spare): the lock is held.
  std::vector<std::unordered_map<std::string, request>::node_type> spare_requests_;
  std::vector<std::set<std::pair<std::string, std::string>>::node_type> spare_places_;
  template <class Node>
  void spare(Node node);
  std::atomic<std::size_t> waiting_{0};  // asked and not started: what the idle threads watch
  std::size_t kept_ = 0;                 // folders started and not yet taken
  std::size_t kept_names_ = 0;           // the names of those read
  std::size_t most_kept_;
  const std::size_t most_kept_for_descriptors_;
  bool stop_ = false;
  std::atomic<std::size_t> reads_{0};
  std::atomic<std::size_t> slow_reads_{0};
  // What the walk lets go of from the folders read: destroyed by these threads.
  std::shared_ptr<release_queue> released_ = std::make_shared<release_queue>();
  std::vector<std::thread> threads_;
};

}  // namespace vux
