#pragma once

// A folder of one fuzzing process's own, for targets whose images name files beside them.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vux::fuzzing {

/// "/dev/shm/vux-NAME-fuzz-PID" (in /tmp where /dev/shm cannot be written), removed when the
/// process ends; those that processes now gone left behind (a crash runs no clean-up) are
/// removed when the next one starts.
class fuzz_folder {
 public:
  explicit fuzz_folder(std::string_view name) {
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string prefix = "vux-" + std::string(name) + "-fuzz-";
    remove_left_behind(base, prefix);
    folder_ = base / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directory(folder_);
  }
  ~fuzz_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  fuzz_folder(const fuzz_folder&) = delete;
  fuzz_folder& operator=(const fuzz_folder&) = delete;

  std::string file(std::string_view name) const { return (folder_ / name).string(); }

 private:
  static void remove_left_behind(const std::filesystem::path& base, const std::string& prefix) {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(base, ignored)) {
      const std::string name = item.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::filesystem::remove_all(item.path(), ignored);
      }
    }
  }

  std::filesystem::path folder_;
};

}  // namespace vux::fuzzing
