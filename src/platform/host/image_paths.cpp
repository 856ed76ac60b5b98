/*
 * Cuts a typed host path at the first file on it, carrying two things forward: the folder reached
 * so far and the position in the typed text. Each name is looked up on the host as typed, and
 * split_image_part is tried on it only when that finds nothing. Once a file is met the host is
 * asked only for its resolved path, and the rest of the text is split into the names inside.
 */
#include "platform/host/image_paths.h"

#include <sys/stat.h>

#include <cstdlib>

namespace vux {
namespace {

enum class kind_at { missing, folder, image_file, other };

// stat follows links, so a link to an image counts as a file; any failure of stat reads as
// missing.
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

std::optional<path_through_file> split_at_file(std::string_view path,
                                               std::string_view current_dir) {
  std::string at;
  // An absolute path leaves this empty, so "/x/disk.img/" looks up "/x" first and then
  // "/x/disk.img".
  if (!path.starts_with('/')) at = current_dir.empty() ? "." : std::string(current_dir);
  std::size_t from = 0;
  while (from < path.size()) {
    if (path[from] == '/') {
      ++from;
      continue;
    }
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string_view name = path.substr(from, end - from);
    // Slashes alone are not more path: "disk.img//" is cut, with nothing inside.
    const bool more = path.find_first_not_of('/', end) != std::string_view::npos;
    const bool ends_in_slash = end < path.size();
    const std::string here = at + "/" + std::string(name);
    kind_at kind = kind_of(here);
    image_part part;
    std::string file = here;
    if (kind == kind_at::missing) {
      const std::optional<image_name> split = split_image_part(name);
      if (!split) return std::nullopt;
      file = at + "/" + split->path;
      kind = kind_of(file);
      part = split->part;
      // A folder does not take a suffix: where only "sub" exists, "sub@2/" gives nothing.
      if (kind != kind_at::image_file) return std::nullopt;
    }
    if (kind == kind_at::folder) {
      at = here;
      from = end;
      continue;
    }
    if (kind != kind_at::image_file || !ends_in_slash) return std::nullopt;
    path_through_file through{std::string(path.substr(0, end)), {resolved(file), part}, {}};
    for (std::size_t next = end; more && next < path.size();) {
      if (path[next] == '/') {
        ++next;
        continue;
      }
      const std::size_t stop = std::min(path.find('/', next), path.size());
      through.inside.emplace_back(path.substr(next, stop - next));
      next = stop;
    }
    // "x.img/" asks for a folder, so the path goes on through a file it ends in, as into an
    // image within an archive.
    if (!through.inside.empty() && path.ends_with('/')) through.inside.emplace_back(".");
    return through;
  }
  return std::nullopt;
}

}  // namespace vux
