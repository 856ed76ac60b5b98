#include "platform/worker_threads.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace vux {

unsigned usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1u, static_cast<unsigned>(CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  std::vector<std::thread> threads;
  std::vector<std::size_t> left;  // the jobs no thread could be started for
  threads.reserve(count - 1);
  {
    // A thread takes the signal mask of the one that starts it.
    sigset_t all, kept;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &kept);
    for (std::size_t i = 1; i < count; ++i) {
      try {
        threads.emplace_back(job, i);
      } catch (const std::system_error&) {
        left.push_back(i);
      }
    }
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
  }
  job(0);
  for (const std::size_t i : left) job(i);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace vux
