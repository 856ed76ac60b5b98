/*
 * Runs drive_files against real folders and checks what a DOS program would see of them: names,
 * attributes, dates, errors, the current directory and free space. A test fills a temp_folder,
 * maps it to a drive letter with files_over, and then searches through find_first and find_next,
 * mostly by way of find_all and the helpers that reduce its result to names, a set or a map. The
 * position of a search lives in its find_record, so searches share nothing but the drive_files
 * they run on. Tests that depend on a refused permission run unprivileged and are skipped where
 * that cannot be done.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "support/local_time.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using testing::local_time;
using testing::temp_folder;
namespace fs = std::filesystem;

// As a mask this has the directory, hidden and system bits among its six, so a search with it
// leaves no entry out for its attributes.
constexpr std::uint8_t every_attribute = 0x3f;
constexpr int drive_d = 3;  // the index of D:

// Each call builds a new drive table from `mappings`, drive letter to host path, so nothing
// learned by an earlier drive_files carries over. `current_dir` is a host path, which the table
// turns into a drive and a DOS path.
std::unique_ptr<drive_files> files_over(std::map<char, std::string> mappings,
                                        std::string current_dir = {}) {
  return std::make_unique<drive_files>(
      std::make_unique<drive_table>(drive_settings{std::move(mappings), std::move(current_dir)}));
}

// find_first already puts the first match into the record, so the entry is taken before find_next
// is called, and copied because that call puts the next one in its place. A search that fails
// gives an empty list and its error is dropped; tests that look at the error keep a record of
// their own.
std::vector<file_entry> find_all(dos_files& files, std::string_view path,
                                 std::uint8_t mask = every_attribute) {
  std::vector<file_entry> found;
  find_record record;
  for (bool more = files.find_first(path, mask, record); more; more = files.find_next(record)) {
    found.push_back(record.entry);
  }
  return found;
}

std::vector<std::string> names_in(const std::vector<file_entry>& entries) {
  std::vector<std::string> names;
  for (const file_entry& entry : entries) names.emplace_back(entry.name_view());
  return names;
}

// For folders of several entries whose order the host chooses. A set also hides repeats, so a test
// that must rule them out compares the list or its length.
std::set<std::string> name_set(dos_files& files, std::string_view path,
                               std::uint8_t mask = every_attribute) {
  const std::vector<std::string> names = names_in(find_all(files, path, mask));
  return {names.begin(), names.end()};
}

// Two entries with the same name would leave one here, which is why the attribute test checks the
// size of the map before its contents.
std::map<std::string, file_entry> by_name(const std::vector<file_entry>& entries) {
  std::map<std::string, file_entry> map;
  for (const file_entry& entry : entries) map[std::string(entry.name_view())] = entry;
  return map;
}

// Dates a link itself and not its target. It returns void because ASSERT_EQ leaves the function
// with a plain return. Call it on a folder after the folder is filled, since making an entry moves
// the folder's time.
void set_mtime(const std::string& path, std::time_t t) {
  const timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The twelve host names show one rule or more each. A leading dot is dropped, the last dot starts
// the extension (x.backup.old gives X~1.OLD), spaces vanish, and other unfit bytes become
// underscores one by one, so the two bytes of the accented letter give CAF__~1.TXT. README.TXT and
// VERYLO~1.TXT are valid as they stand and keep their names; readme.txt and verylongname1.txt must
// take README~1.TXT and VERYLO~2.TXT. The host file system has to tell upper from lower case for
// this.
TEST(host_drives, host_names_appear_as_8_3_names) {
  temp_folder t;
  for (const std::string& name :
       std::vector<std::string>{"CMakeLists.txt", "x.backup.old", "a+b=c.txt", "README.TXT",
                                "readme.txt", "VERYLO~1.TXT", "verylongname1.txt", "my file.txt",
                                "caf\xc3\xa9.txt", "line\nbreak", std::string(255, 'x')}) {
    t.make_file("sub/" + name);
  }
  t.make_folder("sub/.git");
  const auto files = files_over({{'D', t.path()}});
  EXPECT_EQ(name_set(*files, "D:\\SUB\\*.*"),
            (std::set<std::string>{".", "..", "CMAKEL~1.TXT", "GIT~1", "X~1.OLD", "A_B_C~1.TXT",
                                   "README.TXT", "README~1.TXT", "VERYLO~1.TXT", "VERYLO~2.TXT",
                                   "MYFILE~1.TXT", "CAF__~1.TXT", "LINE_B~1", "XXXXXX~1"}));
}

// DATA is a valid 8.3 name and keeps it, so Data becomes DATA~1. Typing Data still opens DATA: the
// 8.3 names are tried first, in any case, and the exact host spelling does not win. CMAKEFILES is
// nobody's 8.3 name, so it falls through to the host names.
TEST(host_drives, typed_names_match_8_3_names_first_then_host_names_in_any_case) {
  temp_folder t;
  t.make_file("CMakeFiles/inner.txt");
  t.make_file("DATA/upper.txt");
  t.make_file("Data/mixed.txt");
  const auto files = files_over({{'D', t.path()}});
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"D:\\CMAKEF~1\\*.*", "INNER.TXT"},   {"d:\\cmakef~1\\*.*", "INNER.TXT"},
      {"D:\\CMakeFiles\\*.*", "INNER.TXT"}, {"D:\\CMAKEFILES\\*.*", "INNER.TXT"},
      {"D:\\cmakefiles\\*.*", "INNER.TXT"}, {"D:\\DATA\\*.*", "UPPER.TXT"},
      {"D:\\Data\\*.*", "UPPER.TXT"},       {"D:\\DATA~1\\*.*", "MIXED.TXT"},
  };
  for (const auto& c : cases) {
    // Mask 0 leaves out "." and "..", so the single file tells which folder was opened.
    EXPECT_EQ(names_in(find_all(*files, c.path, 0)), std::vector<std::string>{c.expected})
        << c.path;
  }
}

TEST(host_drives, each_entry_comes_with_its_host_name_as_its_long_name) {
  temp_folder t;
  t.make_file("sub/CMakeLists.txt");
  t.make_file("sub/readme.txt");
  const auto files = files_over({{'D', t.path()}});
  std::map<std::string, std::string> long_names;
  find_record record;
  for (bool more = files->find_first("D:\\SUB\\*.*", every_attribute, record); more;
       more = files->find_next(record)) {
    long_names[std::string(record.entry.name_view())] = record.long_name();
  }
  EXPECT_EQ(long_names, (std::map<std::string, std::string>{{".", ""},
                                                            {"..", ""},
                                                            {"CMAKEL~1.TXT", "CMakeLists.txt"},
                                                            {"README.TXT", "readme.txt"}}));
  // When find_next has returned false the record no longer gives the last entry's long name.
  EXPECT_EQ(record.long_name(), "");  // the search is over
}

// A ".." at the drive's root stays at the root, however many follow. The mapped folder has a
// sibling on the host, so a path that climbed out would find OUTSIDE; instead D:\..\OUTSIDE means
// D:\OUTSIDE, which does not exist.
TEST(host_drives, dot_dot_never_leaves_the_folder_a_drive_maps) {
  temp_folder t;
  t.make_file("drive/sub/f.txt");
  t.make_file("outside/secret.txt");
  const auto files = files_over({{'D', t / "drive"}});
  const std::set<std::string> root{"SUB"};
  EXPECT_EQ(name_set(*files, "D:\\*.*"), root);
  EXPECT_EQ(name_set(*files, "D:\\..\\*.*"), root);
  EXPECT_EQ(name_set(*files, "D:\\SUB\\..\\..\\..\\*.*"), root);
  EXPECT_EQ(name_set(*files, "D:\\..\\..\\SUB\\.\\*.*", 0), std::set<std::string>{"F.TXT"});
  find_record record;
  EXPECT_FALSE(files->find_first("D:\\..\\OUTSIDE\\*.*", every_attribute, record));
}

TEST(host_drives, dot_and_dot_dot_come_first_in_subfolders_only) {
  temp_folder t;
  t.make_file("top.txt");
  t.make_file(".hid/f.txt");
  // Without its write bit and with a leading dot, the folder would be listed as read-only and
  // hidden. Its own "." must show neither, which the loop below checks.
  ASSERT_EQ(::chmod((t / ".hid").c_str(), 0555), 0);
  const std::time_t folder_time = local_time(2001, 2, 3, 4, 5, 6);
  const std::time_t parent_time = local_time(1999, 12, 31, 23, 59, 58);
  // Both times are set after the last file is made, because a new entry would change them again.
  // Their seconds, 6 and 58, are even, so they survive the two-second steps of DOS time.
  set_mtime(t / ".hid", folder_time);
  set_mtime(t.path(), parent_time);
  const auto files = files_over({{'D', t.path()}});

  const std::set<std::string> at_root = name_set(*files, "D:\\*.*");
  EXPECT_FALSE(at_root.contains(".") || at_root.contains("..")) << "no dot entries at a root";

  const std::vector<file_entry> sub = find_all(*files, "D:\\HID~1\\*.*");
  ASSERT_EQ(names_in(sub), (std::vector<std::string>{".", "..", "F.TXT"}));
  for (const std::size_t i : {0u, 1u}) {
    EXPECT_EQ(sub[i].attribute, attr_directory) << "a plain directory, whatever the folder is";
    EXPECT_EQ(sub[i].size, 0);
  }
  EXPECT_EQ(sub[0].date, pack_dos_date(2001, 2, 3));
  EXPECT_EQ(sub[0].time, pack_dos_time(4, 5, 6));
  // In a first-level folder, ".." is dated by the folder the drive maps.
  EXPECT_EQ(sub[1].date, pack_dos_date(1999, 12, 31));
  EXPECT_EQ(sub[1].time, pack_dos_time(23, 59, 58));

  EXPECT_EQ(names_in(find_all(*files, "D:\\HID~1\\*.*", 0)), std::vector<std::string>{"F.TXT"})
      << "without the directory bit in the mask";
}

// Leaves a socket's name in the file system: bind makes it, and closing the descriptor does not
// remove it.
void make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because the copy below takes the terminating zero as well. The address field is
  // short, so a long temporary path stops here.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// The links cover each way a link can end. tolink shows its target's 5 bytes, and dirlink is a
// directory of size 0. dangling and loop cannot be followed, so they show themselves, with the
// length of the target's name as their size: 7 for "nowhere", 4 for "loop". All four carry the
// system bit.
TEST(host_drives, attributes_of_host_files_and_the_mask_filter) {
  temp_folder t;
  t.make_file("plain.txt", "12345");
  t.make_file("locked.txt");
  ASSERT_EQ(::chmod((t / "locked.txt").c_str(), 0444), 0);
  t.make_file(".hidden");
  t.make_folder("folder");
  t.make_folder(".hdir");
  fs::create_symlink("plain.txt", t / "tolink");
  fs::create_directory_symlink("folder", t / "dirlink");
  fs::create_symlink("nowhere", t / "dangling");
  fs::create_symlink("loop", t / "loop");
  ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);
  make_socket(t / "sock");
  const auto files = files_over({{'D', t.path()}});

  const std::map<std::string, file_entry> all = by_name(find_all(*files, "D:\\*.*"));
  const struct {
    const char* name;
    std::uint8_t attribute;
    std::int64_t size;
  } entries[] = {
      {"PLAIN.TXT", attr_archive, 5},
      {"LOCKED.TXT", attr_archive | attr_read_only, 0},
      {"HIDDEN~1", attr_archive | attr_hidden, 0},
      {"FOLDER", attr_directory, 0},
      {"HDIR~1", attr_directory | attr_hidden, 0},
      {"TOLINK", attr_archive | attr_system, 5},
      {"DIRLINK", attr_directory | attr_system, 0},
      {"DANGLING", attr_system, 7},
      {"LOOP", attr_system, 4},
      {"PIPE", attr_system, 0},
      {"SOCK", attr_system, 0},
  };
  // A root lists no dot entries, so the count must match exactly; with it, the lookups below also
  // prove that nothing unexpected was listed.
  ASSERT_EQ(all.size(), std::size(entries));
  for (const auto& e : entries) {
    ASSERT_TRUE(all.contains(e.name)) << e.name;
    EXPECT_EQ(int{all.at(e.name).attribute}, int{e.attribute}) << e.name;
    EXPECT_EQ(all.at(e.name).size, e.size) << e.name;
  }

  // Neither has a hidden, system or directory bit, so they appear under every mask. Read-only and
  // archive do not filter: LOCKED.TXT is found with mask 0.
  const std::set<std::string> files_only{"PLAIN.TXT", "LOCKED.TXT"};
  const std::set<std::string> system{"TOLINK", "DANGLING", "LOOP", "PIPE", "SOCK"};
  // Takes the set by value, so `files_only` itself is never added to.
  const auto with = [](std::set<std::string> set,
                       std::initializer_list<std::set<std::string>> more) {
    for (const auto& names : more) set.insert(names.begin(), names.end());
    return set;
  };
  // The mask must hold all of an entry's hidden, system and directory bits, not just one of them.
  // HDIR~1 needs hidden and directory together, and DIRLINK needs system and directory, so each is
  // missing from the rows with a single bit.
  const struct {
    std::uint8_t mask;
    std::set<std::string> expected;
  } masks[] = {
      {0x00, files_only},
      {attr_read_only | attr_archive, files_only},
      {attr_directory, with(files_only, {{"FOLDER"}})},
      {attr_hidden, with(files_only, {{"HIDDEN~1"}})},
      {attr_hidden | attr_directory, with(files_only, {{"HIDDEN~1", "FOLDER", "HDIR~1"}})},
      {attr_system, with(files_only, {system})},
      {attr_system | attr_directory, with(files_only, {system, {"FOLDER", "DIRLINK"}})},
  };
  for (const auto& m : masks) {
    EXPECT_EQ(name_set(*files, "D:\\*.*", m.mask), m.expected) << "mask " << int{m.mask};
  }
}

// A time outside the DOS range moves to the nearest end: 1975 becomes the first moment of 1980,
// and 2150 the last stamp of 2107, at 23:59:58. Within the range an odd second is rounded down,
// 5:06:07 to 5:06:06. Expected values are built from local time, so the test holds in any time
// zone.
TEST(host_drives, times_are_local_and_held_to_1980_through_2107) {
  temp_folder t;
  const struct {
    const char* name;
    std::time_t mtime;
    std::uint16_t date;
    std::uint16_t time;
  } cases[] = {
      {"old.txt", local_time(1975, 6, 15, 12, 0, 0), pack_dos_date(1980, 1, 1), 0},
      {"future.txt", local_time(2150, 6, 15, 12, 0, 0), pack_dos_date(2107, 12, 31),
       pack_dos_time(23, 59, 58)},
      {"odd.txt", local_time(2021, 3, 4, 5, 6, 7), pack_dos_date(2021, 3, 4),
       pack_dos_time(5, 6, 6)},
      {"first.txt", local_time(1980, 1, 1, 0, 0, 0), pack_dos_date(1980, 1, 1), 0},
  };
  for (const auto& c : cases) set_mtime(t.make_file(c.name), c.mtime);
  const auto files = files_over({{'D', t.path()}});
  const std::map<std::string, file_entry> all = by_name(find_all(*files, "D:\\*.*"));
  for (const auto& c : cases) {
    std::string name = c.name;
    upper_case_ascii(name);
    EXPECT_EQ(all.at(name).date, c.date) << c.name;
    EXPECT_EQ(all.at(name).time, c.time) << c.name;
  }
}

// Five thousand million is more than 32 bits hold, 4,294,967,295 at most, so a size cut short on
// the way would show. truncate only sets the length, and the file takes next to no room on the
// disk.
TEST(host_drives, sizes_are_64_bit) {
  temp_folder t;
  const std::string path = t.make_file("big.bin");
  constexpr std::int64_t five_gigabytes = 5'000'000'000;
  if (::truncate(path.c_str(), five_gigabytes) != 0) GTEST_SKIP() << "no sparse files here";
  const auto files = files_over({{'D', t.path()}});
  EXPECT_EQ(by_name(find_all(*files, "D:\\*.*")).at("BIG.BIN").size, five_gigabytes);
}

TEST(host_drives, entries_come_in_the_folder_order) {
  temp_folder t;
  // 37 and 60 share no factor, so the numbers 0 to 59 come once each but shuffled: 0, 37, 14, 51
  // and so on. Names are thus made in neither alphabetical nor numeric order.
  for (int i = 0; i < 60; ++i) t.make_file("f" + std::to_string((i * 37) % 60) + ".txt");
  std::vector<std::string> host_order;
  // The iterator leaves out "." and "..", as a drive's root does, so the two lists compare entry
  // by entry. This counts on two reads of an unchanged folder giving the same order.
  for (const auto& entry : fs::directory_iterator(t.path())) {
    std::string name = entry.path().filename().string();
    upper_case_ascii(name);
    host_order.push_back(name);
  }
  const auto files = files_over({{'D', t.path()}});
  EXPECT_EQ(names_in(find_all(*files, "D:\\*.*")), host_order);
}

// DOS programs walk a tree by starting a search inside another. Here a whole inner search runs
// between two steps of the outer one, and the outer must then go on as if it had been alone.
TEST(host_drives, searches_nest_each_in_its_own_record) {
  temp_folder t;
  for (const char* folder : {"a", "b", "c"}) {
    for (const char* file : {"1.txt", "2.txt", "3.txt"})
      t.make_file(std::string(folder) + "/" + file);
  }
  const auto files = files_over({{'D', t.path()}});

  std::vector<std::string> outer;
  std::map<std::string, std::vector<std::string>> inner;
  find_record record;
  for (bool more = files->find_first("D:\\*.*", attr_directory, record); more;
       more = files->find_next(record)) {
    const std::string name(record.entry.name_view());
    outer.push_back(name);
    inner[name] = names_in(find_all(*files, "D:\\" + name + "\\*.*", 0));
  }
  EXPECT_EQ(outer, names_in(find_all(*files, "D:\\*.*", attr_directory)));
  ASSERT_EQ(inner.size(), 3u);
  for (const auto& [folder, names] : inner) {
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"1.TXT", "2.TXT", "3.TXT"}))
        << folder;
  }

  // Two searches stepped by turns.
  find_record a;
  find_record b;
  ASSERT_TRUE(files->find_first("D:\\A\\*.*", 0, a));
  ASSERT_TRUE(files->find_first("D:\\B\\*.*", attr_directory, b));
  std::vector<std::string> from_a{std::string(a.entry.name_view())};
  std::vector<std::string> from_b{std::string(b.entry.name_view())};
  // Each flag is tested before its search is stepped, so a finished search is not asked again. The
  // first gives three names and the second five, so the second runs on alone for the last two. The
  // first names were taken above, since find_first delivers them.
  for (bool more_a = true, more_b = true; more_a || more_b;) {
    if (more_a && (more_a = files->find_next(a))) from_a.emplace_back(a.entry.name_view());
    if (more_b && (more_b = files->find_next(b))) from_b.emplace_back(b.entry.name_view());
  }
  EXPECT_EQ(from_a, names_in(find_all(*files, "D:\\A\\*.*", 0)));
  EXPECT_EQ(from_b, names_in(find_all(*files, "D:\\B\\*.*", attr_directory)));
  EXPECT_EQ(from_b.size(), 5u) << ". and .. and three files";
}

// Keeps apart two kinds of failure: a folder on the way that is missing or is a file gives
// path_not_found, while an existing folder without a match gives no_more_files. SUB\G.TXT is the
// second kind, MISSING\*.* the first. Drive problems have errors of their own.
TEST(host_drives, paths_that_lead_nowhere_fail_find_first) {
  temp_folder t;
  t.make_file("sub/f.txt");
  t.make_file("image.img", std::string(4096, '\0'));
  const auto files = files_over({{'D', t.path()}, {'E', t / "image.img"}, {'F', t / "nothing"}});
  constexpr find_error none = find_error::no_more_files;
  constexpr find_error no_path = find_error::path_not_found;
  constexpr find_error no_drive = find_error::invalid_drive;
  const struct {
    const char* path;
    bool found;
    find_error error;
  } cases[] = {
      {"D:\\SUB\\*.*", true, none},
      {"D:\\SUB\\\\*.*", false, no_path},  // an empty component
      {"D:\\\\SUB\\*.*", false, no_path},
      {"D:\\SUB\\F.TXT\\*.*", false, no_path},  // a file on the way
      {"D:\\MISSING\\*.*", false, no_path},
      {"D:\\SUB\\", false, none},  // nothing to match
      {"D:\\SUB\\F.TXT", true, none},
      {"D:\\SUB\\G.TXT", false, none},
      {"Q:\\*.*", false, no_drive},  // not mapped
      {"1:\\*.*", false, no_drive},
      {"E:\\*.*", false, find_error::unreadable_image},  // an image that holds no volume
      {"F:\\*.*", false, find_error::unreadable_image},  // a missing host path, said so
  };
  for (const auto& c : cases) {
    // A new record for each path, so no error is left over from the path before. After a failed
    // find_first the same record must also make find_next return false.
    find_record record;
    EXPECT_EQ(files->find_first(c.path, every_attribute, record), c.found) << c.path;
    if (!c.found) {
      EXPECT_EQ(record.error, c.error) << c.path;
      EXPECT_FALSE(files->find_next(record)) << c.path;
    }
  }
}

TEST(host_drives, a_folder_that_cannot_be_read_fails_find_first) {
  temp_folder t;
  t.make_file("locked/f.txt");
  t.make_file("open/f.txt");
  // Mode 0311 keeps the right to pass through the folder but takes away the right to list it.
  ASSERT_EQ(::chmod((t / "locked").c_str(), 0311), 0);
  const std::string root = t.path();
  // Root may list any folder whatever its mode, so the check has to run as an ordinary user. An
  // empty result means that this was not possible, and is kept apart from a check that ran and
  // failed.
  const std::optional<bool> failed_as_it_should = testing::run_unprivileged([&root] {
    const auto files = files_over({{'D', root}});
    find_record record;
    // The last condition reuses the record after the failure: the refusal belongs to the one
    // folder, and neither the drive nor the record is spoiled by it.
    return !files->find_first("D:\\LOCKED\\*.*", every_attribute, record) &&
           record.error == find_error::access_denied &&
           files->find_first("D:\\OPEN\\*.*", every_attribute, record);
  });
  if (!failed_as_it_should) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_TRUE(*failed_as_it_should);
}

// An alias normally comes from a folder and its neighbours, and "The Gate" cannot list what it
// holds. The path below it must still get its DOS name, C:\THEGAT~1\WORK, and work both as the
// current directory and typed in full. Listing C:\THEGAT~1 itself stays refused.
TEST(host_drives, a_current_directory_below_a_folder_that_cannot_be_read) {
  temp_folder t;
  t.make_file("The Gate/work/in.txt");
  ASSERT_EQ(::chmod((t / "The Gate").c_str(), 0311), 0);
  const std::string root = t.path();
  const std::optional<bool> resolved = testing::run_unprivileged([&root] {
    const auto files = files_over({{'C', root}}, root + "/The Gate/work");
    find_record record;
    return files->current_directory() == "C:\\THEGAT~1\\WORK" &&
           names_in(find_all(*files, "*.*", 0)) == std::vector<std::string>{"IN.TXT"} &&
           names_in(find_all(*files, "C:\\THEGAT~1\\WORK\\*.*", 0)) ==
               std::vector<std::string>{"IN.TXT"} &&
           !files->find_first("C:\\THEGAT~1\\*.*", every_attribute, record);
  });
  if (!resolved) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_TRUE(*resolved);
}

// The host's current directory becomes a DOS one through the mapped folder that contains it. With
// C: on the temporary folder and D: on its inner, inner/x lies in both, and the longer path wins:
// D:\X, not C:\INNER\X. A directory that no mapping contains gives C:\.
TEST(host_drives, the_current_directory_and_relative_paths) {
  temp_folder t;
  t.make_file("work/w.txt");
  t.make_file("work/sub/s.txt");
  t.make_file("top.txt");
  t.make_file("CMakeFiles/deep/d.txt");
  t.make_file("inner/x/i.txt");
  const std::string none;
  const struct {
    const char* what;
    std::map<char, std::string> mappings;
    std::string cwd;
    const char* current_directory;
  } cases[] = {
      {"a folder below C:", {{'C', t.path()}}, t / "work", "C:\\WORK"},
      {"8.3 names on the way", {{'C', t.path()}}, t / "CMakeFiles/deep", "C:\\CMAKEF~1\\DEEP"},
      {"the root itself", {{'C', t.path()}}, t.path(), "C:\\"},
      {"held by no root", {{'C', t / "work"}}, t / "inner", "C:\\"},
      {"the longest root wins", {{'C', t.path()}, {'D', t / "inner"}}, t / "inner/x", "D:\\X"},
      {"C: is the host's root", {}, "/", "C:\\"},
      {"no current directory at all", {{'C', t.path()}}, none, "C:\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files_over(c.mappings, c.cwd)->current_directory(), c.current_directory) << c.what;
  }

  // The current directory is work, so C: is the current drive. A path without a drive, or with C:
  // and no backslash, starts in C:\WORK; one that begins with a backslash starts at the root of
  // C:.
  const auto files = files_over({{'C', t.path()}, {'D', t / "inner"}}, t / "work");
  const std::set<std::string> work{"W.TXT"};
  EXPECT_EQ(name_set(*files, "*.*", 0), work);
  EXPECT_EQ(name_set(*files, "C:*.*", 0), work) << "C:'s current directory";
  EXPECT_EQ(name_set(*files, ".\\*.*", 0), work);
  EXPECT_EQ(name_set(*files, "SUB\\*.*", 0), std::set<std::string>{"S.TXT"});
  EXPECT_EQ(name_set(*files, "C:SUB\\..\\*.*", 0), work);
  EXPECT_EQ(name_set(*files, "..\\*.*", 0), std::set<std::string>{"TOP.TXT"});
  EXPECT_EQ(name_set(*files, "\\*.*", 0), std::set<std::string>{"TOP.TXT"});
  // D: has no current directory of its own here, so D:X\*.* in the next check is looked up from
  // its root too.
  EXPECT_EQ(name_set(*files, "D:*.*", attr_directory), std::set<std::string>{"X"})
      << "another drive's current directory is its root";
  EXPECT_EQ(name_set(*files, "D:X\\*.*", 0), std::set<std::string>{"I.TXT"});
}

TEST(host_drives, free_space_is_that_of_the_folder_searched) {
  temp_folder t;
  t.make_folder("sub");
  const auto files = files_over({{'C', t.path()}, {'D', t.path()}}, t.path());
  // Compares the cluster size and the total only, as free clusters change whenever something else
  // writes to the disk. A failed ASSERT leaves this lambda and not the test, so later calls still
  // report.
  const auto expect_figures_of = [](const std::optional<disk_space>& space, const std::string& path,
                                    const char* what) {
    struct statvfs vfs;
    ASSERT_EQ(::statvfs(path.c_str(), &vfs), 0) << path;
    ASSERT_TRUE(space) << what;
    EXPECT_EQ(space->sectors_per_cluster * space->bytes_per_sector, vfs.f_frsize) << what;
    EXPECT_EQ(space->total_clusters, vfs.f_blocks) << what;
  };
  expect_figures_of(files->get_disk_free_space(drive_d, "D:\\SUB"), t / "sub", "a folder of D:");
  expect_figures_of(files->get_disk_free_space(std::nullopt, ""), t.path(),
                    "the current drive's root");
  // A folder that cannot be found, or that lies on another drive than the one asked for, is no
  // error: the answer is for the root of the drive given by number.
  expect_figures_of(files->get_disk_free_space(drive_d, "D:\\NOSUCH"), t.path(),
                    "a folder that is not there: the drive's root");
  expect_figures_of(files->get_disk_free_space(drive_d, "E:\\SUB"), t.path(),
                    "a folder of another drive: the drive's root");
  // Drives count from 0 for A:, so 4 is E: and 16 is Q:, neither of them mapped, and 26 lies just
  // past Z:.
  for (const int invalid : {-1, 4, 16, 26, 1000}) {
    EXPECT_FALSE(files->get_disk_free_space(invalid, "")) << "drive " << invalid;
  }
  EXPECT_FALSE(files_over({{'C', t / "nothing"}})->get_disk_free_space(std::nullopt, ""))
      << "C: invalid";

  // A host drive spans file systems: each folder answers for its own.
  const auto host = files_over({});
  expect_figures_of(host->get_disk_free_space(2, "C:"), "/", "the host root");
  if (fs::is_directory("/dev/shm")) {
    expect_figures_of(host->get_disk_free_space(2, "C:\\DEV\\SHM"), "/dev/shm", "/dev/shm");
  }
}

// The host path comes to 25 times 201 bytes, 5,025 in all, and Linux takes at most 4,096 in one
// call. So the test makes each folder relative to the descriptor of the one above, and drive_files
// cannot reach the bottom with a single full path either. The DOS path stays short: 2 + 25 * 9 =
// 227 characters.
TEST(host_drives, a_folder_deeper_than_the_host_takes_in_one_path) {
  temp_folder t;
  const std::string name(200, 'd');
  constexpr int depth = 25;  // 5,000 bytes of host path
  std::vector<int> fds{::open(t.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  std::string dos_path = "D:";
  for (int level = 0; level < depth; ++level) {
    ASSERT_EQ(::mkdirat(fds.back(), name.c_str(), 0755), 0);
    fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(fds.back(), 0);
    // Each folder holds one entry at most, so the alias is number 1 at every level.
    dos_path += "\\DDDDDD~1";
  }
  ::close(::openat(fds.back(), "bottom.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));

  const auto files = files_over({{'D', t.path()}});
  EXPECT_EQ(names_in(find_all(*files, dos_path + "\\*.*", 0)),
            std::vector<std::string>{"BOTTOM.TXT"});
  EXPECT_TRUE(files->get_disk_free_space(drive_d, dos_path));

  // Too deep for the temporary folder's own clean-up: undo it level by level.
  ::unlinkat(fds.back(), "bottom.txt", 0);
  // Deepest first, because a folder must be empty to be removed. fds[level] is the folder itself
  // and fds[level - 1] its parent, through which it is unlinked; fds[0], the temporary folder, is
  // only closed.
  for (std::size_t level = depth; level > 0; --level) {
    ::close(fds[level]);
    ::unlinkat(fds[level - 1], name.c_str(), AT_REMOVEDIR);
  }
  ::close(fds[0]);
}

// The names differ only after their thirteenth character, far beyond what an 8.3 name keeps, so
// the numbers in the aliases must tell all 10,000 apart.
TEST(host_drives, ten_thousand_long_names_alike_get_distinct_aliases_the_same_every_run) {
  temp_folder t;
  t.make_folder("many");
  for (int i = 0; i < 10000; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "many/verylongname_%05d.txt", i);
    ::close(::open((t / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  }
  const std::vector<std::string> first =
      names_in(find_all(*files_over({{'D', t.path()}}), "D:\\MANY\\*.*", 0));
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 10000u);
  // Another drive_files, with nothing remembered from the first, must give the same aliases in the
  // same order. An alias that a program stored in one run then still names the same file in the
  // next, as long as the folder is unchanged.
  EXPECT_EQ(names_in(find_all(*files_over({{'D', t.path()}}), "D:\\MANY\\*.*", 0)), first);
}

}  // namespace
}  // namespace vux
