#pragma once

#include <cstddef>
#include <functional>

namespace vux {

/// The processors this process may run on (at least 1).
unsigned usable_processors();

/// Runs `job(0)` ... `job(count - 1)` at once, each on a thread of its own but `job(0)`, which
/// runs on the caller's, and returns when all are done. No thread started here takes a
/// signal: they go to the thread that restores the terminal. A thread that cannot be started
/// leaves its job to the caller's. `job` must not throw.
void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace vux
