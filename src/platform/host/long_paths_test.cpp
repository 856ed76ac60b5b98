// Relative paths worked out name by name, against realpath on paths short enough for it:
// links relative and absolute, ".." after a link, and the names that lead nowhere.
#include "platform/host/long_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "support/temp_folder.h"

namespace vux {
namespace {

TEST(long_paths, a_relative_path_resolves_as_realpath_resolves_it) {
  testing::temp_folder root;
  root.make_file("a/b/c/file.txt");
  root.make_folder("other");
  const std::string a = root / "a";
  // This link leads to a/b/c, so "to_c/.." must give a/b and not a: the ".." applies after the
  // link is followed.
  ASSERT_EQ(::symlink("b/c", (root / "a/to_c").c_str()), 0);
  ASSERT_EQ(::symlink((root / "other").c_str(), (root / "a/absolute").c_str()), 0);
  // A link to itself must end in the error realpath gives, not in an endless walk.
  ASSERT_EQ(::symlink("loop", (root / "a/loop").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (root / "a/dangling").c_str()), 0);
  const char* const paths[] = {
      ".",          "b",        "b/c/",         "..",       "../..",
      "b/../b/./c", "to_c",     "to_c/..",      "absolute", "absolute/../a/to_c",
      "loop",       "dangling", "b/c/file.txt", "missing",  "b/missing/c"};
  // chdir moves the whole process, so the comparison is run through run_in_child.
  const auto answer = testing::run_in_child([&] {
    if (::chdir(a.c_str()) != 0) return false;
    // getcwd gives an absolute path without links, which is what resolve_below_current needs as
    // its second argument.
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
    bool all_right = true;
    for (const char* path : paths) {
      errno = 0;
      char* real = ::realpath(path, nullptr);
      // Saved at once, since the next call sets errno anew.
      const int real_error = errno;
      errno = 0;
      const std::optional<std::string> resolved = resolve_below_current(path, cwd);
      // realpath takes a file too; this gives folders only.
      const bool folder = real != nullptr && std::filesystem::is_directory(real);
      // A folder must give the same path as realpath. A file such as "b/c/file.txt", which
      // realpath accepts, must give nothing with ENOTDIR. Where realpath fails, both must leave
      // the same errno.
      const bool right =
          folder ? resolved == std::string(real)
                 : !resolved && (real != nullptr ? errno == ENOTDIR : errno == real_error);
      if (!right) {
        std::cerr << path << ": "
                  << (resolved ? *resolved : "nothing, errno " + std::to_string(errno))
                  << ", realpath " << (real ? real : std::to_string(real_error)) << "\n";
      }
      std::free(real);
      // The loop goes on after a mismatch, so one run prints each path that differs.
      all_right = all_right && right;
    }
    return all_right;
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
}

}  // namespace
}  // namespace vux
