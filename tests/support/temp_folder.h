#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vux::testing {

/// A fresh folder under the system's temporary folder, removed with all it holds (locked
/// folders included) when it goes.
class temp_folder {
 public:
  temp_folder();
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;

  const std::string& path() const { return path_; }
  /// `relative` below the folder, as a host path.
  std::string operator/(std::string_view relative) const;

  /// Makes the folder `relative` and any missing parents; returns its host path.
  std::string make_folder(std::string_view relative) const;
  /// Writes a file at `relative`, making its parents; returns its host path.
  std::string make_file(std::string_view relative, std::string_view content = {}) const;

 private:
  std::string path_;
};

/// Runs `check` in a child process and gives its answer; nothing when the child failed.
std::optional<bool> run_in_child(const std::function<bool()>& check);

/// Runs `check` in a child process with the privileges of an ordinary user: as root, the
/// child becomes "nobody"; otherwise it keeps the caller's user. The child's answer, or
/// nothing when it could not drop root's privileges.
std::optional<bool> run_unprivileged(const std::function<bool()>& check);

}  // namespace vux::testing
