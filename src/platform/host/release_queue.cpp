#include "platform/host/release_queue.h"

#include <new>

namespace vux {

void release_queue::add(std::shared_ptr<const void> held) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_) {
    lock.unlock();
    held.reset();
    return;
  }
  try {
    held_.push_back(std::move(held));
  } catch (const std::bad_alloc&) {
    lock.unlock();
    held.reset();  // here, then
  }
}

void release_queue::release_all() {
  std::vector<std::shared_ptr<const void>> taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_.empty()) return;
    taken.swap(held_);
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
  release_all();
}

}  // namespace vux
