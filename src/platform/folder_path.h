#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vux {

// A folder path, the form drives are asked in: the names of the folders below a drive's
// root joined by "\", none empty, "." or ".."; "" for the root.

/// The names of the folder path `path`.
std::vector<std::string> split_folder_path(std::string_view path);

/// The folder path of `names`. REQUIRES: no name is empty or holds a backslash.
std::string join_folder_path(std::span<const std::string> names);

/// The length of the longest beginning that `a` and `b` share.
std::size_t common_prefix(std::string_view a, std::string_view b);

/// The length of the longest run of whole names, "\"-joined, that `a` and `b` begin with.
std::size_t shared_names(std::string_view a, std::string_view b);

/// The folders of the path a drive walked last, from its root down, each with what the drive
/// keeps of it (a `Level`), so that the next path is walked only from where the two part. A
/// tree walk asks for each folder right after its parent or a sibling, so a walk of any depth
/// costs the drive the comparison of its paths' text, not a look-up of every name of them.
template <class Level>
class folder_chain {
 public:
  explicit folder_chain(Level root) { levels_.push_back({0, std::move(root)}); }

  /// Cuts the chain back to the folders that the folder path `path` begins with, and returns
  /// the rest of `path`, the names still to walk, "\"-joined.
  std::string_view cut_to_shared(std::string_view path) {
    const std::size_t shared = shared_names(path, path_);
    // The level whose name ends where the shared names do: the root when none is shared.
    const auto end_of = [](const entry& level, std::size_t at) { return level.end < at; };
    const auto kept = std::lower_bound(levels_.begin() + 1, levels_.end(), shared, end_of);
    cut(shared == 0 ? 1 : static_cast<std::size_t>(kept - levels_.begin()) + 1);
    return path.substr(std::min(path.size(), shared == 0 ? 0 : shared + 1));
  }

  /// Keeps the first `levels` levels, the root among them. REQUIRES: 1 <= levels <= size().
  void cut(std::size_t levels) {
    levels_.resize(levels);
    path_.resize(levels_.back().end);
  }

  /// Walks on into the folder `name`, `level` being what is kept of it.
  void push(std::string_view name, Level level) {
    if (levels_.size() > 1) path_ += '\\';
    path_.append(name);
    levels_.push_back({path_.size(), std::move(level)});
  }

  /// The number of levels, the root's included.
  std::size_t size() const { return levels_.size(); }
  Level& operator[](std::size_t i) { return levels_[i].level; }
  Level& back() { return levels_.back().level; }
  /// The folder path of the deepest level.
  std::string_view path() const { return path_; }

 private:
  struct entry {
    std::size_t end;  // where the level's name ends in path_
    Level level;
  };

  std::string path_;
  std::vector<entry> levels_;
};

}  // namespace vux
