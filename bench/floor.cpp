// The floors a directory lister cannot go below, each printing its count so that the work
// cannot be optimised away:
//   floor list <folder>             read the folder and stat every entry
//   floor plist <folder> <threads>  read all the names first, then stat them on <threads>
//                                   threads, each taking the next slice of names
//   floor tree <folder>             walk the tree of folders, stat every entry, pass over
//                                   dot-names
//   floor dtree <folder>            the same walk, told folders from files by d_type alone,
//                                   with no stat at all (DT_UNKNOWN would need one)
//   floor ptree <folder> <threads>  the walk of tree on <threads> threads, each taking the
//                                   next folder found, statting its entries
//   floor pdtree <folder> <threads> the walk of dtree on <threads> threads
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

unsigned long long entries = 0;

bool is_dot_or_dot_dot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

void read_folder(int dir_fd, bool walk, bool by_type) {
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    ::close(dir_fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    if (walk && entry->d_name[0] == '.') continue;
    if (!walk && is_dot_or_dot_dot(entry->d_name)) continue;
    bool is_dir = entry->d_type == DT_DIR;
    if (!by_type || entry->d_type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      is_dir = S_ISDIR(st.st_mode);
    }
    ++entries;
    if (walk && is_dir) {
      const int child = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child >= 0) read_folder(child, true, by_type);
    }
  }
  closedir(dir);
}

void read_folder_parallel(int dir_fd, int threads) {
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (!is_dot_or_dot_dot(entry->d_name)) names.emplace_back(entry->d_name);
  }
  constexpr std::size_t slice = 256;
  std::atomic<std::size_t> next{0};
  std::atomic<unsigned long long> found{0};
  const auto work = [&] {
    unsigned long long mine = 0;
    for (std::size_t from; (from = next.fetch_add(slice)) < names.size();) {
      const std::size_t to = std::min(names.size(), from + slice);
      for (std::size_t i = from; i < to; ++i) {
        struct stat st;
        if (fstatat(dirfd(dir), names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) ++mine;
      }
    }
    found += mine;
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  entries = found;
  closedir(dir);
}

// The walk on `threads` threads: each takes the next folder to read from one list, reads it
// (statting its entries unless `by_type`) and puts its folders on the list.
void walk_parallel(int root_fd, int threads, bool by_type) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> folders{root_fd};
  int busy = 0;
  std::atomic<unsigned long long> found{0};
  const auto work = [&] {
    unsigned long long mine = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return !folders.empty() || busy == 0; });
      if (folders.empty()) break;
      const int fd = folders.back();
      folders.pop_back();
      ++busy;
      lock.unlock();
      std::vector<int> below;
      if (DIR* dir = fdopendir(fd)) {
        while (const dirent* entry = readdir(dir)) {
          if (entry->d_name[0] == '.') continue;
          bool is_dir = entry->d_type == DT_DIR;
          if (!by_type || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            is_dir = S_ISDIR(st.st_mode);
          }
          ++mine;
          if (is_dir) {
            const int child = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child >= 0) below.push_back(child);
          }
        }
        closedir(dir);
      } else {
        ::close(fd);
      }
      lock.lock();
      --busy;
      folders.insert(folders.end(), below.begin(), below.end());
      changed.notify_all();
    }
    found += mine;
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  entries = found;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  const bool threaded = mode == "plist" || mode == "ptree" || mode == "pdtree";
  const bool known = mode == "list" || mode == "tree" || mode == "dtree" || threaded;
  if (!known || threaded != (argc == 4) || argc > 4) {
    std::fprintf(stderr,
                 "usage: floor list|tree|dtree <folder> | floor plist|ptree|pdtree <folder> "
                 "<threads>\n");
    return 2;
  }
  const int fd = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[2]);
    return 1;
  }
  if (mode == "plist") {
    read_folder_parallel(fd, std::max(1, std::atoi(argv[3])));
  } else if (threaded) {
    walk_parallel(fd, std::max(1, std::atoi(argv[3])), mode == "pdtree");
  } else {
    read_folder(fd, mode != "list", mode == "dtree");
  }
  std::printf("%llu\n", entries);
  return 0;
}
