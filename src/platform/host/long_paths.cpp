/*
 * Resolves a relative folder path by walking it with descriptors instead of handing the host one
 * long string. The names still to visit wait in a queue, and a link puts the names of its target
 * at the front of it. The open descriptor and the list of names reached move together, and the
 * answer is built from that list at the end.
 */
#include "platform/host/long_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/unique_fd.h"

namespace vux {
namespace {

constexpr int max_links = 40;  // as the kernel follows them

// Empty names are dropped, so "a//b/" gives "a" and "b", and "/" gives none.
std::vector<std::string> names_of(std::string_view path) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty()) names.emplace_back(name);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return names;
}

std::optional<std::string> link_target(int at, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = ::readlinkat(at, name.c_str(), target.data(), target.size());
    if (got < 0) return std::nullopt;
    // readlinkat does not say when it cuts a target short, so a full buffer counts as cut: a
    // target of 256 bytes is read again into 512.
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

std::optional<std::string> resolve_below_current(std::string_view relative,
                                                 std::string_view current_dir) {
  // Each name is taken from the folder reached so far, so no path handed to the host is
  // longer than one name; the path itself is worked out beside it.
  std::vector<std::string> reached = names_of(current_dir);
  unique_fd at(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!at.valid()) return std::nullopt;
  const std::vector<std::string> typed = names_of(relative);
  std::deque<std::string> left(typed.begin(), typed.end());
  int links = 0;
  while (!left.empty()) {
    const std::string name = std::move(left.front());
    left.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      at = unique_fd(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!at.valid()) return std::nullopt;
      // At the root the host's ".." stays at the root, and the empty list stays empty to match.
      if (!reached.empty()) reached.pop_back();
      continue;
    }
    struct stat st;
    if (::fstatat(at.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
      const std::optional<std::string> target = link_target(at.get(), name);
      if (!target) return std::nullopt;
      // Counted over the whole walk, so a link to itself ends with ELOOP at the 41st step.
      if (++links > max_links) {
        errno = ELOOP;
        return std::nullopt;
      }
      const std::vector<std::string> names = names_of(*target);
      // With "c" still left, a link to "x/y" leaves "x", "y", "c". The link's own name never
      // enters the list.
      left.insert(left.begin(), names.begin(), names.end());
      // A relative target goes on from the folder that holds the link, where the descriptor still
      // is.
      if (target->starts_with('/')) {
        reached.clear();
        at = unique_fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!at.valid()) return std::nullopt;
      }
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return std::nullopt;
    }
    // O_NOFOLLOW makes this fail if the name has become a link since fstatat looked at it.
    at = unique_fd(::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!at.valid()) return std::nullopt;
    reached.push_back(name);
  }
  std::string path;
  for (const std::string& name : reached) path += "/" + name;
  return path.empty() ? "/" : path;
}

}  // namespace vux
