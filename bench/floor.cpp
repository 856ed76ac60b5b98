// The floor a directory lister cannot go below: read a folder and stat every entry
// (`floor list <folder>`), or walk a tree of folders the same way, passing over dot-names
// (`floor tree <folder>`). Prints the count, so the work cannot be optimised away.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

unsigned long long entries = 0;

void read_folder(int dir_fd, bool walk) {
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    ::close(dir_fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    if (walk && entry->d_name[0] == '.') continue;
    if (!walk && (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)) {
      continue;
    }
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    ++entries;
    if (walk && S_ISDIR(st.st_mode)) {
      const int child = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child >= 0) read_folder(child, true);
    }
  }
  closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor list|tree <folder>\n");
    return 2;
  }
  const int fd = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[2]);
    return 1;
  }
  read_folder(fd, std::strcmp(argv[1], "tree") == 0);
  std::printf("%llu\n", entries);
  return 0;
}
