/*
 * Gives tests a private folder that cleans up after itself, and runs checks in a forked child. The
 * constructor makes the folder under a unique name, the file helpers build paths below it, and the
 * destructor unlocks and removes the whole tree. A child's check returns its answer through the
 * exit status, so nothing else it changes in memory reaches the test.
 */
#include "support/temp_folder.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vux::testing {

namespace fs = std::filesystem;

temp_folder::temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "vux-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp() works on a zero-terminated buffer and writes the chosen name over the X's.
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // The canonical path has its symbolic links resolved, so it can be compared with paths the
  // system reports.
  path_ = fs::canonical(buffer.data()).string();
  // Open to others, so that a check run as another user can reach what lies inside.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

temp_folder::~temp_folder() {
  std::error_code error;
  // Locked folders first get their permissions back, so that they can be emptied.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The permissions are added before the iterator moves on, which is when it enters the folder.
    // Symbolic links are passed over because the change would follow them to a folder outside the
    // tree.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

std::string temp_folder::operator/(std::string_view relative) const {
  // Plain joining appends even a `relative` that starts with a slash, where the `/` of fs::path
  // would drop the folder in front of it.
  return path_ + "/" + std::string(relative);
}

std::string temp_folder::make_folder(std::string_view relative) const {
  const std::string path = *this / relative;
  fs::create_directories(path);
  return path;
}

std::string temp_folder::make_file(std::string_view relative, std::string_view content) const {
  const std::string path = *this / relative;
  fs::create_directories(fs::path(path).parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before the caller gets the path.
  std::ofstream(path, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
  return path;
}

namespace {

// Kept apart from 0 and 1, the exit statuses for the answers true and false.
constexpr int could_not_drop = 2;

std::optional<bool> run_child(const std::function<bool()>& check, bool drop_root) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  // The child leaves by _exit(), so that it does not run the exit handlers or flush the buffers it
  // shares with the test.
  if (child == 0) {
    if (drop_root && ::geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      // The order matters: changing the groups needs root's privileges, so the user goes last.
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        ::_exit(could_not_drop);
      }
    }
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  // A child ended by a signal, such as a crash in `check`, gives no answer rather than false.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == could_not_drop) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<bool> run_in_child(const std::function<bool()>& check) {
  return run_child(check, false);
}

std::optional<bool> run_unprivileged(const std::function<bool()>& check) {
  return run_child(check, true);
}

}  // namespace vux::testing
