#include "platform/host/image_paths.h"

#include <sys/stat.h>

#include <cstdlib>

namespace vux {
namespace {

constexpr int max_partition = 255;

enum class kind_at { missing, folder, image_file, other };

kind_at kind_of(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return kind_at::missing;
  if (S_ISDIR(st.st_mode)) return kind_at::folder;
  if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return kind_at::image_file;
  return kind_at::other;
}

std::string resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result(real);
  std::free(real);
  return result;
}

}  // namespace

std::optional<image_choice> split_partition_suffix(std::string_view value) {
  const std::size_t at = value.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == value.size() || value.size() - at > 4) {
    return std::nullopt;
  }
  int number = 0;
  for (std::size_t i = at + 1; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
    number = number * 10 + (value[i] - '0');
  }
  if (number < 1 || number > max_partition) return std::nullopt;
  return image_choice{std::string(value.substr(0, at)), number};
}

std::optional<path_through_file> split_at_file(std::string_view path,
                                               std::string_view current_dir) {
  std::string at;
  if (!path.starts_with('/')) at = current_dir.empty() ? "." : std::string(current_dir);
  std::size_t from = 0;
  while (from < path.size()) {
    if (path[from] == '/') {
      ++from;
      continue;
    }
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string_view name = path.substr(from, end - from);
    const bool more = path.find_first_not_of('/', end) != std::string_view::npos;
    const bool ends_in_slash = end < path.size();
    const std::string here = at + "/" + std::string(name);
    kind_at kind = kind_of(here);
    std::optional<int> partition;
    std::string file = here;
    if (kind == kind_at::missing) {
      const std::optional<image_choice> split = split_partition_suffix(name);
      if (!split) return std::nullopt;
      file = at + "/" + split->path;
      kind = kind_of(file);
      partition = split->partition;
      if (kind != kind_at::image_file) return std::nullopt;
    }
    if (kind == kind_at::folder) {
      at = here;
      from = end;
      continue;
    }
    if (kind != kind_at::image_file || !ends_in_slash) return std::nullopt;
    path_through_file through{std::string(path.substr(0, end)), {resolved(file), partition}, {}};
    for (std::size_t next = end; more && next < path.size();) {
      if (path[next] == '/') {
        ++next;
        continue;
      }
      const std::size_t stop = std::min(path.find('/', next), path.size());
      through.inside.emplace_back(path.substr(next, stop - next));
      next = stop;
    }
    return through;
  }
  return std::nullopt;
}

}  // namespace vux
