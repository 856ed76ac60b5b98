// Makes the benchmark's fixtures fast: flat folders of many files, and a deep tree of folders.
//   make_fixture flat <folder> <count>
//   make_fixture flat83 <folder> <count>     (8.3 names only, for FAT images)
//   make_fixture tree <folder> <folders>
//   make_fixture ftree <folder> <folders> <files>  (the same tree with <files> files a folder,
//                                                  every fifth a .txt)
//   make_fixture folders <folder> <count>   (empty folders "Folder 00001" ..., in one folder)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint64_t state = 88172645463325252ull;
std::uint64_t next_random() {  // xorshift: the same fixture on every run
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

void make_file(const std::string& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) std::perror("ftruncate");
  // Times between 1985 and 2025.
  const std::int64_t when = 473385600 + static_cast<std::int64_t>(next_random() % 1262304000);
  const timespec times[2] = {{when, 0}, {when, 0}};
  futimens(fd, times);
  ::close(fd);
}

// Half the names are valid 8.3 names, half long mixed-case names with spaces.
bool short_names_only = false;

std::string file_name(std::uint64_t i) {
  char name[64];
  if (short_names_only || i % 2 == 0) {
    std::snprintf(name, sizeof name, "F%07llu.DAT", static_cast<unsigned long long>(i));
  } else {
    std::snprintf(name, sizeof name, "Long Mixed Name %llu.data",
                  static_cast<unsigned long long>(i));
  }
  return name;
}

void make_flat(const std::string& folder, std::uint64_t count) {
  ::mkdir(folder.c_str(), 0755);
  for (std::uint64_t i = 0; i < count; ++i) {
    make_file(folder + "/" + file_name(i), next_random() % (50 * 1024));
  }
}

// Names of the files of the trees: mostly as the flat folders', every fifth a text file.
std::uint64_t files_per_folder = 0;  // 0: two or three

std::string tree_file_name(std::uint64_t i) {
  if (files_per_folder == 0 || i % 5 != 4) return file_name(i);
  char name[32];
  std::snprintf(name, sizeof name, "note%llu.txt", static_cast<unsigned long long>(i));
  return name;
}

// About `count` folders, depth up to 8, every 40th a dot-folder, two or three files each (or
// files_per_folder).
void make_tree(const std::string& root, std::uint64_t count) {
  struct folder {
    std::string path;
    int depth;
  };
  ::mkdir(root.c_str(), 0755);
  std::vector<folder> folders{{root, 0}};
  for (std::uint64_t i = 1; i <= count; ++i) {
    const folder* parent;
    do {
      parent = &folders[next_random() % folders.size()];
    } while (parent->depth >= 8);
    char name[32];
    std::snprintf(name, sizeof name, i % 40 == 0 ? ".hidden%llu" : "D%06llu",
                  static_cast<unsigned long long>(i));
    folder child{parent->path + "/" + name, parent->depth + 1};
    if (::mkdir(child.path.c_str(), 0755) != 0) {
      std::perror(child.path.c_str());
      std::exit(1);
    }
    const std::uint64_t files = files_per_folder != 0 ? files_per_folder : 2 + i % 2;
    for (std::uint64_t f = 0; f < files; ++f) {
      make_file(child.path + "/" + tree_file_name(f), next_random() % 4096);
    }
    folders.push_back(std::move(child));
  }
}

void make_folders(const std::string& folder, std::uint64_t count) {
  ::mkdir(folder.c_str(), 0755);
  for (std::uint64_t i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Folder %05llu", static_cast<unsigned long long>(i));
    const std::string path = folder + "/" + name;
    if (::mkdir(path.c_str(), 0755) != 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[1]) == "ftree")) {
    std::fprintf(stderr,
                 "usage: make_fixture flat|flat83|tree|folders <folder> <count> | ftree "
                 "<folder> <folders> <files>\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
  short_names_only = mode == "flat83";
  if (mode == "flat" || mode == "flat83") {
    make_flat(argv[2], count);
  } else if (mode == "tree" || mode == "ftree") {
    if (mode == "ftree")
      files_per_folder = std::max<std::uint64_t>(1, std::strtoull(argv[4], nullptr, 10));
    make_tree(argv[2], count);
  } else if (mode == "folders") {
    make_folders(argv[2], count);
  } else {
    return 2;
  }
  return 0;
}
