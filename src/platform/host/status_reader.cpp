#include "platform/host/status_reader.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <system_error>

namespace vux {
namespace {

// Entries a thread reads at a time: enough that handing out slices costs nothing beside the
// reads, few enough that the first ones come soon.
constexpr std::size_t slice = 64;
constexpr unsigned most_threads = 8;
// Below this many entries for each, a thread costs more to start than it saves.
constexpr std::size_t entries_per_thread = 256;

}  // namespace

struct status_reader::shared {
  shared(int fd, std::shared_ptr<const folder_table> table, std::uint32_t window_slices)
      : dir_fd(fd),
        kept(std::move(table)),
        names(*kept),
        slices(static_cast<std::uint32_t>((names.size() + slice - 1) / slice)),
        places(std::max(1u, std::min(slices, window_slices))),
        window(std::size_t{places} * slice),
        filled(new std::atomic<std::uint32_t>[places]) {
    for (std::uint32_t p = 0; p < places; ++p) filled[p].store(0, std::memory_order_relaxed);
  }

  // Reads slice `k` into its place in the window. REQUIRES: the slice is taken by the caller
  // and its place is free.
  void fill(std::uint32_t k) {
    const std::size_t from = std::size_t{k} * slice;
    const std::size_t to = std::min(names.size(), from + slice);
    host_status* out = &window[(k % places) * slice];
    for (std::size_t i = from; i < to; ++i) {
      *out++ = read_host_status(dir_fd, names.host_c_str(i), names.type(i));
    }
    filled[k % places].store(k + 1, std::memory_order_release);
  }

  const int dir_fd;
  const std::shared_ptr<const folder_table> kept;
  const folder_table& names;
  const std::uint32_t slices;
  const std::uint32_t places;  // of slices in the window
  std::vector<host_status> window;
  // A place holds k + 1 once slice k has been read into it.
  std::unique_ptr<std::atomic<std::uint32_t>[]> filled;
  std::atomic<std::uint32_t> next_slice{0};  // the first slice nobody has taken
  std::atomic<std::uint32_t> released{0};    // slices the taker is done with
  std::atomic<bool> stop{false};
};

status_reader::status_reader(int dir_fd, std::shared_ptr<const folder_table> names,
                             unsigned threads, std::uint32_t window)
    : state_(std::make_unique<shared>(dir_fd, std::move(names), window)) {
  threads = std::min<unsigned>(threads, state_->slices);
  if (threads == 0) return;
  threads_.reserve(threads);
  // Signals go to the thread that handles them and restores the terminal, never to these.
  sigset_t all, kept;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &kept);
  try {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back(work, std::ref(*state_));
  } catch (const std::system_error&) {
    // Fewer threads, or none: the taker reads what nobody else does.
  }
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

status_reader::~status_reader() {
  if (threads_.empty()) return;
  shared& s = *state_;
  s.stop.store(true, std::memory_order_relaxed);
  s.released.store(s.slices, std::memory_order_release);
  s.released.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void status_reader::work(shared& s) {
  for (;;) {
    const std::uint32_t k = s.next_slice.fetch_add(1, std::memory_order_relaxed);
    if (k >= s.slices) return;
    // Wait while the taker still reads the slice whose place this one takes.
    for (std::uint32_t done = s.released.load(std::memory_order_acquire); k >= done + s.places;
         done = s.released.load(std::memory_order_acquire)) {
      s.released.wait(done, std::memory_order_acquire);
    }
    if (s.stop.load(std::memory_order_relaxed)) return;
    s.fill(k);
    s.filled[k % s.places].notify_one();
  }
}

const host_status& status_reader::next() {
  shared& s = *state_;
  const std::size_t i = taken_++;
  const auto k = static_cast<std::uint32_t>(i / slice);
  std::atomic<std::uint32_t>& filled = s.filled[k % s.places];
  if (i % slice == 0) {
    if (k > 0) {
      s.released.store(k, std::memory_order_release);
      if (!threads_.empty()) s.released.notify_all();
    }
    if (filled.load(std::memory_order_acquire) != k + 1) {
      std::uint32_t untaken = k;
      if (s.next_slice.compare_exchange_strong(untaken, k + 1, std::memory_order_relaxed)) {
        s.fill(k);  // nobody has it yet: quicker read here than waited for
      } else {
        for (std::uint32_t seen = filled.load(std::memory_order_acquire); seen != k + 1;
             seen = filled.load(std::memory_order_acquire)) {
          filled.wait(seen, std::memory_order_acquire);
        }
      }
    }
  }
  return s.window[(k % s.places) * slice + i % slice];
}

unsigned status_reader::threads_for(std::size_t entries, unsigned cpus) {
  if (cpus <= 1) return 0;
  const std::size_t useful = entries / entries_per_thread;
  return static_cast<unsigned>(std::min<std::size_t>(std::min(cpus, most_threads), useful));
}

unsigned usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace vux
