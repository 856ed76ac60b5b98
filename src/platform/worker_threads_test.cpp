/*
 * Runs run_on_threads with 0, 1 and 9 jobs, notes from inside each job which thread it is on and
 * whether SIGINT and SIGTERM are both unblocked there, and checks the notes once all threads are
 * joined.
 */
#include "platform/worker_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <thread>
#include <vector>

namespace vux {
namespace {

TEST(run_on_threads, runs_each_job_once_the_first_here_the_others_on_threads_that_take_no_signal) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
    std::vector<int> runs(count);
    std::vector<std::thread::id> where(count);
    // Not a vector of bool: that packs neighbours into one word, and the jobs write their elements
    // at the same time without a lock.
    std::vector<int> takes_signals(count);
    run_on_threads(count, [&](std::size_t i) {
      ++runs[i];
      where[i] = std::this_thread::get_id();
      sigset_t mask;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask);
      takes_signals[i] = sigismember(&mask, SIGINT) == 0 && sigismember(&mask, SIGTERM) == 0;
    });
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(runs[i], 1) << count << " jobs, job " << i;
      EXPECT_EQ(where[i] == std::this_thread::get_id(), i == 0) << count << " jobs, job " << i;
      EXPECT_EQ(takes_signals[i] != 0, i == 0) << count << " jobs, job " << i;
    }
  }
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGINT), 0) << "the caller's mask is as it was";
}

}  // namespace
}  // namespace vux
