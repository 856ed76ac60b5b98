#include "platform/host/drive_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::temp_folder;

TEST(drive_settings, come_from_the_environment_and_the_current_directory) {
  temp_folder t;
  const std::string work = t.make_folder("work");
  const std::optional<bool> read = testing::run_in_child([&work] {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      ::unsetenv((std::string("VUX_DRIVE_") + letter).c_str());
    }
    ::setenv("VUX_DRIVE_Q", "/some/where", 1);
    ::setenv("VUX_DRIVE_c", "/lower/case/is/not/read", 1);
    if (::chdir(work.c_str()) != 0) return false;
    const drive_settings settings = read_drive_settings();
    return settings.mappings.size() == 1 && settings.mappings.at('Q') == "/some/where" &&
           settings.current_dir == work;
  });
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read);
}

TEST(drive_settings, a_deleted_current_directory_reads_as_none) {
  temp_folder t;
  const std::string gone = t.make_folder("gone");
  const std::optional<bool> read = testing::run_in_child([&gone] {
    if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) return false;
    return read_drive_settings().current_dir.empty();
  });
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read);
}

TEST(drive_table, maps_host_folders_and_nothing_else) {
  temp_folder t;
  t.make_folder("folder");
  t.make_file("image.img", std::string(512, '\0'));
  const drive_table drives(drive_settings{{{'D', t / "folder"},
                                           {'E', t / "image.img"},
                                           {'F', t / "missing"},
                                           {'G', ""},
                                           {'H', "/dev/null"}},
                                          {}});
  EXPECT_TRUE(drives.drive('C' - 'A')) << "C: is the host's root unless mapped";
  EXPECT_TRUE(drives.drive('D' - 'A'));
  for (const char letter : {'A', 'E', 'F', 'G', 'H', 'Z'}) {
    EXPECT_FALSE(drives.drive(letter - 'A')) << letter;
  }
  EXPECT_FALSE(drives.drive(-1));
  EXPECT_FALSE(drives.drive(26));
}

}  // namespace
}  // namespace vux
