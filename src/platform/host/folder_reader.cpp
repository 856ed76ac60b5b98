#include "platform/host/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <tuple>
#include <type_traits>

namespace vux {
namespace {

constexpr std::size_t folders_per_thread = 64;
constexpr std::size_t most_kept_names = 1 << 20;
// A folder is read in some microseconds: waiting for one by spinning costs less than sleeping
// and being woken, for about this many turns (some tens of microseconds each thousand).
constexpr int spins_for_work = 100000;
constexpr int spins_for_a_folder = 200000;

void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The lock is held for a moment at a time, and is asked for by the walk once a folder and by
// each thread twice: sleeping on it, and being woken, costs them all far more than waiting.
constexpr int spins_for_the_lock = 2000;

void lock_spinning(std::unique_lock<std::mutex>& lock) {
  for (int turn = 0; turn < spins_for_the_lock; ++turn) {
    if (lock.try_lock()) return;
    spin_pause();
  }
  lock.lock();
}

// `names_took` is told how long the folder took to open and its names to read: its statuses,
// read from the inodes after, say nothing of whether it came from the disk.
folder_read_ahead read_ahead(int parent, const std::string& name, bool with_status,
                             std::vector<std::uint64_t>& buffer,
                             const std::shared_ptr<release_queue>& released,
                             std::chrono::steady_clock::duration& names_took) {
  const auto started = std::chrono::steady_clock::now();
  folder_read_ahead got;
  unique_fd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno != EACCES) return got;
    fd = unique_fd(::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
      got.fd =
          release_queue::handed_back(released, std::make_shared<const unique_fd>(std::move(fd)));
    }
    return got;
  }
  got.readable = true;
  got.names = read_folder(fd.get(), buffer, with_status);
  names_took = std::chrono::steady_clock::now() - started;
  if (got.names && with_status && got.names->size() <= folder_reader::most_statuses_ahead) {
    const folder_table& names = *got.names;
    got.statuses.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      got.statuses.push_back(read_host_status(fd.get(), names.host_c_str(i), names.type(i)));
    }
  }
  got.fd = release_queue::handed_back(released, std::make_shared<const unique_fd>(std::move(fd)));
  got.names = release_queue::handed_back(released, std::move(got.names));
  return got;
}

}  // namespace

std::size_t folder_reader::descriptors_to_keep() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::size_t>::max();
  // The walk's chain, its output and the threads' own reads take some of the rest.
  return static_cast<std::size_t>(limit.rlim_cur / 4);
}

folder_reader::folder_reader(unsigned threads)
    : most_kept_(0), most_kept_for_descriptors_(std::max<std::size_t>(1, descriptors_to_keep())) {
  grow(threads);
}

void folder_reader::grow(unsigned threads) {
  if (threads_.size() >= threads) return;
  // Signals go to the thread that handles them and restores the terminal, never to these.
  sigset_t all, kept;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &kept);
  try {
    while (threads_.size() < threads) {
      threads_.emplace_back([this] { work(); });
      std::lock_guard<std::mutex> lock(mutex_);
      most_kept_ = std::min(folders_per_thread * threads_.size(), most_kept_for_descriptors_);
    }
  } catch (const std::system_error&) {
    // Fewer threads, or none: the walk reads what nobody else does.
  }
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

folder_reader::~folder_reader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  released_->close();
}

template <class Node>
void folder_reader::spare(Node node) {
  if (!node) return;
  try {
    if constexpr (std::is_same_v<Node, decltype(spare_requests_)::value_type>) {
      spare_requests_.push_back(std::move(node));
    } else {
      spare_places_.push_back(std::move(node));
    }
  } catch (const std::bad_alloc&) {
    // Let go, then.
  }
}

bool folder_reader::add(std::string key, std::shared_ptr<const unique_fd> parent, std::string name,
                        const read_plan& plan, std::string place) {
  // Nodes of requests taken are used again: freeing on one thread what another allocated costs
  // a wait for that one's heap.
  std::unordered_map<std::string, request>::iterator at;
  if (spare_requests_.empty()) {
    bool added = false;
    std::tie(at, added) = requests_.try_emplace(std::move(key));
    if (!added) return false;
  } else {
    if (requests_.contains(key)) return false;
    auto node = std::move(spare_requests_.back());
    spare_requests_.pop_back();
    node.key() = std::move(key);
    at = requests_.insert(std::move(node)).position;
  }
  request& asked = at->second;
  asked.parent = std::move(parent);
  asked.name = std::move(name);
  asked.plan = plan;
  asked.at.store(request::stage::asked, std::memory_order_relaxed);
  asked.result = {};
  if (spare_places_.empty()) {
    asked_.emplace(place, at->first);
  } else {
    auto node = std::move(spare_places_.back());
    spare_places_.pop_back();
    node.value().first = place;
    node.value().second = at->first;
    asked_.insert(std::move(node));
  }
  asked.place = std::move(place);
  waiting_.store(asked_.size(), std::memory_order_relaxed);
  return true;
}

void folder_reader::ask(std::string key, std::shared_ptr<const unique_fd> parent, std::string name,
                        const read_plan& plan, std::string place) {
  if (threads_.empty()) return;
  bool wake = false;
  {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    lock_spinning(lock);
    if (!add(std::move(key), std::move(parent), std::move(name), plan, std::move(place))) return;
    wake = idle_ > 0 && may_wake();
  }
  if (wake) work_.notify_one();
}

bool folder_reader::may_start() const {
  return !asked_.empty() && kept_ < most_kept_ && kept_names_ < most_kept_names;
}

// A thread that sleeps because the walk has not taken what was read sleeps on until it has
// taken half, so that the walk wakes the threads now and then, not for every folder it takes.
bool folder_reader::may_wake() const {
  return !asked_.empty() && kept_ <= most_kept_ / 2 && kept_names_ <= most_kept_names / 2;
}

std::optional<folder_read_ahead> folder_reader::take(std::string_view key) {
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  lock_spinning(lock);
  const auto found = requests_.find(std::string(key));
  if (found == requests_.end()) return std::nullopt;
  request& asked = found->second;
  if (asked.at.load(std::memory_order_relaxed) == request::stage::asked) {
    // Read as quickly by the walk itself as waited for.
    spare(asked_.extract({asked.place, found->first}));
    waiting_.store(asked_.size(), std::memory_order_relaxed);
    spare(requests_.extract(found));
    return std::nullopt;
  }
  if (asked.at.load(std::memory_order_relaxed) != request::stage::read) {
    lock.unlock();
    for (int turn = 0; turn < spins_for_a_folder &&
                       asked.at.load(std::memory_order_acquire) != request::stage::read;
         ++turn) {
      spin_pause();
    }
    lock.lock();
    awaited_ = &asked;
    read_.wait(lock, [&asked] {
      return asked.at.load(std::memory_order_relaxed) == request::stage::read;
    });
    awaited_ = nullptr;
  }
  auto taken = requests_.extract(found);
  folder_read_ahead got = std::move(taken.mapped().result);
  spare(std::move(taken));
  --kept_;
  kept_names_ -= got.names ? got.names->size() : 0;
  // One thread woken wakes the next, so that the walk's own thread wakes one.
  const bool wake = idle_ > 0 && may_wake();
  lock.unlock();
  if (wake) work_.notify_one();
  if (!got.fd) return std::nullopt;
  return got;
}

bool folder_reader::asks_below(const folder_table& names, std::size_t i, const read_plan& plan) {
  if (names.type(i) != DT_DIR || names.short_name_of(i).empty()) return false;
  return names.host_name(i)[0] != '.' || (plan.entered_mask & attr_hidden) != 0;
}

void folder_reader::folders_below(const std::string& key, const folder_read_ahead& read,
                                  const read_plan& plan, const std::string& place,
                                  std::vector<below>& found) {
  if (!read.names || !read.readable) return;
  const folder_table& names = *read.names;
  // The folders the walk goes into, in the order it will.
  std::vector<std::size_t> entered;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (asks_below(names, i, plan)) entered.push_back(i);
  }
  if (plan.by_name) {
    std::sort(entered.begin(), entered.end(), [&names](std::size_t a, std::size_t b) {
      return names.short_name_of(a) < names.short_name_of(b);
    });
  }
  found.reserve(entered.size());
  for (std::size_t index = 0; index < entered.size(); ++index) {
    const std::string_view name = names.host_name(entered[index]);
    below folder{key, std::string(name), place};
    folder.key += '/';
    folder.key += name;
    append_walk_place(folder.place, index);
    found.push_back(std::move(folder));
  }
}

void folder_reader::work() {
  std::vector<std::uint64_t> buffer;
  std::vector<below> folders;
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  lock_spinning(lock);
  for (;;) {
    if (!stop_ && !may_start()) {
      lock.unlock();
      for (int turn = 0; turn < spins_for_work && waiting_.load(std::memory_order_relaxed) == 0;
           ++turn) {
        spin_pause();
      }
      lock_spinning(lock);
    }
    if (!stop_ && !may_start()) {
      ++idle_;
      work_.wait(lock, [this] { return stop_ || may_wake(); });
      --idle_;
    }
    if (stop_) return;
    const auto first = asked_.begin();
    const auto at = requests_.find(first->second);
    // The key stays while the request is being read: only take erases it, after this.
    const std::string& key = at->first;
    request& asked = at->second;
    spare(asked_.extract(first));
    waiting_.store(asked_.size(), std::memory_order_relaxed);
    asked.at.store(request::stage::reading, std::memory_order_relaxed);
    ++kept_;
    const read_plan plan = asked.plan;
    folder_read_ahead got;
    {
      const std::shared_ptr<const unique_fd> parent = std::move(asked.parent);
      const std::string name = std::move(asked.name);
      const std::string place = std::move(asked.place);
      const bool more = idle_ > 0 && may_wake();
      lock.unlock();
      if (more) work_.notify_one();
      std::chrono::steady_clock::duration names_took{};
      got = read_ahead(parent->get(), name, plan.detail == find_detail::full, buffer, released_,
                       names_took);
      reads_.fetch_add(1, std::memory_order_relaxed);
      if (names_took > slow_read) {
        slow_reads_.fetch_add(1, std::memory_order_relaxed);
      }
      released_->release_all();
      folders_below(key, got, plan, place, folders);
    }
    lock_spinning(lock);
    for (below& folder : folders) {
      add(std::move(folder.key), got.fd, std::move(folder.name), plan, std::move(folder.place));
    }
    folders.clear();
    kept_names_ += got.names ? got.names->size() : 0;
    got.plan = plan;
    asked.result = std::move(got);
    asked.at.store(request::stage::read, std::memory_order_release);
    // The lock is kept for the next folder unless someone is to be woken.
    const bool awaited = awaited_ == &asked;
    const bool wake = idle_ > 0 && may_wake();
    if (awaited || wake) {
      lock.unlock();
      if (awaited) read_.notify_one();
      if (wake) work_.notify_one();
      lock_spinning(lock);
    }
  }
}

}  // namespace vux
