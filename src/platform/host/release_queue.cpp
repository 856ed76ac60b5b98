#include "platform/host/release_queue.h"

#include <new>

namespace vux {

void release_queue::add(std::shared_ptr<const void> held, bool descriptor) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_ || (descriptor && descriptors_ >= most_descriptors)) {
    lock.unlock();
    held.reset();
    return;
  }
  try {
    held_.push_back(std::move(held));
    descriptors_ += descriptor ? 1 : 0;
    weight_.store(weight_.load(std::memory_order_relaxed) + (descriptor ? batch : 1),
                  std::memory_order_relaxed);
  } catch (const std::bad_alloc&) {
    lock.unlock();
    held.reset();  // here, then
  }
}

void release_queue::release(std::size_t at_least) {
  if (weight_.load(std::memory_order_relaxed) < at_least) return;
  std::vector<std::shared_ptr<const void>> taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_.empty()) return;
    taken.swap(held_);
    descriptors_ = 0;
    weight_.store(0, std::memory_order_relaxed);
    // The adding thread keeps a vector as large, so that it does not grow it again.
    try {
      held_.reserve(taken.size());
    } catch (const std::bad_alloc&) {
      // It grows it, then.
    }
  }
  taken.clear();
}

void release_queue::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  release(1);
}

}  // namespace vux
