#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"

namespace vux {

/// What one thread lets go of and others destroy. A walk's thread that closed each folder read
/// ahead and freed what the reading threads made would spend much of its time on it, and wait
/// for their locks besides; it hands them back instead, and they destroy them between reads.
class release_queue {
 public:
  /// `kept`, which the queue is handed when the last copy goes, on whatever thread.
  template <class T>
  static std::shared_ptr<const T> handed_back(const std::shared_ptr<release_queue>& queue,
                                              std::shared_ptr<const T> kept) {
    const T* raw = kept.get();
    if (!raw) return kept;
    return std::shared_ptr<const T>(
        raw, [queue, held = std::shared_ptr<const void>(std::move(kept))](const T*) mutable {
          queue->add(std::move(held), std::is_same_v<T, unique_fd>);
        });
  }

  /// Keeps `held` until release_all; destroys it at once once the queue is closed, or where it
  /// holds a descriptor and the queue holds enough of those: a process may open only so many.
  void add(std::shared_ptr<const void> held, bool descriptor);

  /// Destroys what was handed over, outside the queue's lock, once there is enough of it to
  /// be worth taking the lock from the thread that hands it over, or a descriptor.
  void release_all() { release(batch); }

  /// Destroys what is kept; from now on what is handed over is destroyed at once.
  void close();

 private:
  static constexpr std::size_t batch = 32;
  static constexpr std::size_t most_descriptors = 8;

  void release(std::size_t at_least);

  std::mutex mutex_;
  std::vector<std::shared_ptr<const void>> held_;
  std::size_t descriptors_ = 0;         // held
  std::atomic<std::size_t> weight_{0};  // of held_, a descriptor a batch; read without the lock
  bool closed_ = false;
};

}  // namespace vux
