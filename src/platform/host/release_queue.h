#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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
          queue->add(std::move(held));
        });
  }

  /// Keeps `held` until release_all; destroys it at once once the queue is closed.
  void add(std::shared_ptr<const void> held);

  /// Destroys what was handed over, outside the queue's lock.
  void release_all();

  /// Destroys what is kept; from now on what is handed over is destroyed at once.
  void close();

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<const void>> held_;
  bool closed_ = false;
};

}  // namespace vux
