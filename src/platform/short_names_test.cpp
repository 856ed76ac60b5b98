/*
 * Runs small folders of host names through assign_short_names and compares the 8.3 names with
 * hand-written ones, then runs large generated folders where tails grow long and families merge.
 * The results are checked for being distinct, for not depending on the order of the folder and, in
 * the last test, for the time they take.
 */
#include "platform/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vux {
namespace {

// Host name -> 8.3 name, for one folder given in the order listed.
std::map<std::string, std::string> short_names_of(const std::vector<std::string>& folder) {
  // Names in `folder` must differ, as they are the keys of the result. Being a sorted map, it
  // compares equal for two orders of the same folder.
  name_list names;
  for (const std::string& name : folder) names.add(name);
  const std::vector<short_name> shorts = assign_short_names(names);
  std::map<std::string, std::string> result;
  for (std::size_t i = 0; i < folder.size(); ++i) result[folder[i]] = std::string(shorts[i].view());
  return result;
}

// The split is at the first dot, so "a.b.c" has the extension "b.c": three characters, short
// enough, but refused for the dot inside it. "A." fails because a dot must have an extension after
// it.
TEST(short_names, valid_short_names) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"README.TXT", true}, {"readme.txt", true},   {"a", true},          {"ABCDEFGH.IJK", true},
      {"x~1", true},        {"$#!{}.`'@", true},    {"ABCDEFGHI", false}, {"A.BCDE", false},
      {"A.", false},        {".git", false},        {"a.b.c", false},     {"my file", false},
      {"a+b", false},       {"caf\xc3\xa9", false}, {"tab\t", false},     {"a[1]", false},
      {"del\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_short_name(c.name), c.valid) << c.name;
}

// Each name is its folder's only one, so an alias gets tail 1. In "a:b\c*d?.e|f" the refused
// characters become "_", the base is cut to the six characters "A_B_C_" and the extension becomes
// "E_F". Replacement goes byte by byte, so the two-byte letter in the "caf" name gives two
// underscores. In ".git" the leading dot is dropped and starts no extension.
TEST(short_names, one_name_alone) {
  const struct {
    std::string host;
    const char* dos;
  } cases[] = {
      {"readme.txt", "README.TXT"},       {"Makefile", "MAKEFILE"},
      {"CMakeLists.txt", "CMAKEL~1.TXT"}, {".git", "GIT~1"},
      {"x.backup.old", "X~1.OLD"},        {"a+b=c.txt", "A_B_C~1.TXT"},
      {"my file.txt", "MYFILE~1.TXT"},    {"  spaced  out .md", "SPACED~1.MD"},
      {"caf\xc3\xa9.txt", "CAF__~1.TXT"}, {"\xff\xfe", "__~1"},
      {"line\nbreak", "LINE_B~1"},        {"del\x7f.txt", "DEL_~1.TXT"},
      {"a:b\\c*d?.e|f", "A_B_C_~1.E_F"},  {"name.", "NAME~1"},
      {"abc.defg", "ABC~1.DEF"},          {"...", "_~1"},
      {"..hidden.tar.gz", "HIDDEN~1.GZ"}, {std::string(255, 'q'), "QQQQQQ~1"},
  };
  for (const auto& c : cases) EXPECT_EQ(short_names_of({c.host})[c.host], c.dos) << c.host;
}

// In the case of the taken "VERYL~10.TXT", nine names use up the one-digit tails of "VERYLO". The
// tenth needs two digits, which leaves five characters of base; "VERYL~10" is held by a host name,
// so it gets "VERYL~11".
TEST(short_names, clashes_within_a_folder) {
  const struct {
    const char* what;
    std::vector<std::string> folder;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"names alike but for case: the first in byte order keeps the 8.3 name",
       {"readme.txt", "ReadMe.txt", "README.TXT"},
       {{"README.TXT", "README.TXT"},
        {"ReadMe.txt", "README~1.TXT"},
        {"readme.txt", "README~2.TXT"}}},
      {"a host name that already reads like an alias keeps it",
       {"verylongname1.txt", "VERYLO~1.TXT"},
       {{"VERYLO~1.TXT", "VERYLO~1.TXT"}, {"verylongname1.txt", "VERYLO~2.TXT"}}},
      {"tails go out in byte order of the host names",
       {"longname_b.txt", "longname_a.txt", "longname_c.txt"},
       {{"longname_a.txt", "LONGNA~1.TXT"},
        {"longname_b.txt", "LONGNA~2.TXT"},
        {"longname_c.txt", "LONGNA~3.TXT"}}},
      {"other extensions are other families",
       {"longnames.txt", "longnames.doc"},
       {{"longnames.txt", "LONGNA~1.TXT"}, {"longnames.doc", "LONGNA~1.DOC"}}},
      {"a taken name with a shorter base is passed over",
       {"VERYL~10.TXT", "verylong01.txt", "verylong02.txt", "verylong03.txt", "verylong04.txt",
        "verylong05.txt", "verylong06.txt", "verylong07.txt", "verylong08.txt", "verylong09.txt",
        "verylong10.txt"},
       {{"VERYL~10.TXT", "VERYL~10.TXT"},
        {"verylong01.txt", "VERYLO~1.TXT"},
        {"verylong09.txt", "VERYLO~9.TXT"},
        {"verylong10.txt", "VERYL~11.TXT"}}},
      {"a short base shares its family with a long one cut down to it",
       {"abc.d.txt", "abc.e.txt", "abcdefgh1.txt"},
       {{"abc.d.txt", "ABC~1.TXT"}, {"abc.e.txt", "ABC~2.TXT"}, {"abcdefgh1.txt", "ABCDEF~1.TXT"}}},
  };
  for (const auto& c : cases) {
    const std::map<std::string, std::string> got = short_names_of(c.folder);
    // `expected` may list only some of the folder's names; the comparison with the reversed folder
    // below covers them all.
    for (const auto& [host, dos] : c.expected)
      EXPECT_EQ(got.at(host), dos) << c.what << ": " << host;
    std::vector<std::string> reversed(c.folder.rbegin(), c.folder.rend());
    EXPECT_EQ(short_names_of(reversed), got) << c.what << ": the folder read in another order";
  }
}

TEST(short_names, ten_thousand_names_alike_get_distinct_aliases_that_shorten_their_base) {
  std::vector<std::string> folder;
  // Padding to five digits makes byte order the same as number order, so name `i` gets tail i + 1.
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "verylongname%05d.txt", i);
    folder.push_back(name);
  }
  const std::map<std::string, std::string> got = short_names_of(folder);
  std::set<std::string> distinct;
  for (const auto& [host, dos] : got) distinct.insert(dos);
  // Names left without an alias would all be empty and count as one here, so this also catches a
  // family that ran out of tails.
  EXPECT_EQ(distinct.size(), folder.size());
  EXPECT_EQ(got.at("verylongname00000.txt"), "VERYLO~1.TXT");
  EXPECT_EQ(got.at("verylongname00008.txt"), "VERYLO~9.TXT");
  // Tail 10 is the first with two digits. Base, "~" and digits share eight characters, so each
  // further digit costs the base one: "VERYL~10", "VERY~100", down to "VE~10000".
  EXPECT_EQ(got.at("verylongname00009.txt"), "VERYL~10.TXT");
  EXPECT_EQ(got.at("verylongname00099.txt"), "VERY~100.TXT");
  EXPECT_EQ(got.at("verylongname00999.txt"), "VER~1000.TXT");
  EXPECT_EQ(got.at("verylongname09999.txt"), "VE~10000.TXT");

  // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
  std::shuffle(folder.begin(), folder.end(), std::mt19937(7));
  EXPECT_EQ(short_names_of(folder), got) << "the same aliases whatever the order of the folder";
}

TEST(short_names, many_families_sharing_a_short_base_cost_no_quadratic_time) {
  // 26 x 26 families whose bases differ in their last two characters; past tail 99 they all
  // share the base "VERY", where a search from tail 1 for each name would crawl.
  std::vector<std::string> folder;
  // "veryaa" takes tails 1 to 9 alone, 10 to 99 as "VERYA" and 100 to 300 as "VERY". "veryab" then
  // has its own 1 to 9, finds "VERYA" used up to 99 and goes on at "VERY~301". The counters make
  // these jumps in one step each.
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      for (int i = 0; i < 300; ++i)
        folder.push_back("very" + std::string{a, b} + "long" + std::to_string(i));
    }
  }
  name_list names;
  for (const std::string& name : folder) names.add(name);
  // The clock starts once the list is built, so only the assigning of names is timed.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<short_name> shorts = assign_short_names(names);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::set<std::string> distinct;
  for (const short_name& name : shorts) distinct.insert(std::string(name.view()));
  EXPECT_EQ(distinct.size(), folder.size());
  // The limit is wide, so that a slow machine passes while a search that grows with the square of
  // the names does not.
  EXPECT_LT(seconds, 20.0) << "202,800 names";
}

}  // namespace
}  // namespace vux
