/*
 * Checks how a command line becomes run settings, without touching a disk. Most tests hand their
 * arguments to `parsed`, which supplies the program name, an empty environment and no way to ask
 * about host paths, so there an argument such as "/t" is an option. The tests on host paths pass a
 * lookup of their own that says which paths exist. Tables of arguments and expected settings cover
 * the letters, and the arguments are printed when a row fails.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <random>

#include "driver/decimal_number.h"
#include "driver/host_args.h"

namespace vux {
namespace {

// The settings of a command line, with no environment.
run_settings parsed(std::vector<std::string> args) {
  // The parser skips the first argument as the program's name; without this one it would skip the
  // first real argument.
  args.insert(args.begin(), "vux");
  return settings_from(args, [](const char*) { return std::nullopt; });
}

using strings = std::vector<std::string>;

// Keeps the texts alone, for tests in which it does not matter whether an argument is a host path.
strings texts(const std::vector<file_argument>& arguments) {
  strings all;
  for (const file_argument& arg : arguments) all.push_back(arg.text);
  return all;
}

TEST(options, sort_letters) {
  struct sort_case {
    strings args;
    sort_key key;
    bool descending;
  };
  // -s, -S, -d and -D set both key and direction, while -e and -p set the key alone. That is why
  // "-S", "-e" ends as extension descending, but "-D", "-d" as date ascending.
  const sort_case cases[] = {
      {{}, sort_key::name, false},
      {{"-s"}, sort_key::size, false},
      {{"-S"}, sort_key::size, true},
      {{"-d"}, sort_key::date, false},
      {{"-D"}, sort_key::date, true},
      {{"-e"}, sort_key::extension, false},
      {{"-E"}, sort_key::extension, false},
      {{"/p"}, sort_key::position, false},
      {{"-sx"}, sort_key::size, false},           // only the letter counts
      {{"-S", "-e"}, sort_key::extension, true},  // -e keeps the direction of -S
      {{"-D", "-d"}, sort_key::date, false},      // the last one wins
      {{"/S"}, sort_key::size, true},
  };
  for (const auto& c : cases) {
    const run_settings settings = parsed(c.args);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(settings.sort.key, c.key) << name;
    EXPECT_EQ(settings.sort.descending, c.descending) << name;
  }
}

TEST(options, sort_letters_are_case_sensitive_others_are_not) {
  // Just the first letter is read, so "-help" with one dash is -h.
  EXPECT_TRUE(parsed({"-help"}).show_help);
  EXPECT_TRUE(parsed({"/H"}).show_help);
  EXPECT_TRUE(parsed({"-T"}).tree_mode);
  EXPECT_TRUE(parsed({"-V"}).view_mode);
  // Each -v flips the mode: two cancel out, and three leave it on.
  EXPECT_FALSE(parsed({"-v", "/V"}).view_mode);
  EXPECT_TRUE(parsed({"-v", "-v", "-v"}).view_mode);
}

TEST(options, page_lines) {
  struct lines_case {
    strings args;
    int page_lines;
  };
  // The number is read first and then raised to at least 10: "-l" and "-lx" read as 0 and "-l-3"
  // as -3, and all become 10. A number too large for an int stops at 2147483647 and does not wrap
  // to a negative one, which would end as 10.
  const lines_case cases[] = {
      {{"-l50"}, 50},
      {{"/L50"}, 50},
      {{"-l"}, 10},
      {{"-l5"}, 10},
      {{"-l-3"}, 10},
      {{"-l500"}, 500},
      {{"-l 43"}, 43},
      {{"-l\t+60x"}, 60},
      {{"-lx"}, 10},
      {{"-l70000"}, 70000},
      {{"-l2147483647"}, 2147483647},
      {{"-l99999999999999999999"}, 2147483647},
      {{"-l-99999999999999999999"}, 10},
      {{"-l50", "-l30"}, 30},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parsed(c.args).page_lines, c.page_lines) << ::testing::PrintToString(c.args);
  }
  // The number must be part of the same argument. Here "-l" has none and gives 10, and "50"
  // becomes a file specification.
  const run_settings split = parsed({"-l", "50"});
  EXPECT_EQ(split.page_lines, 10);
  EXPECT_EQ(texts(split.search_specs), strings{"50"});
}

TEST(options, file_specifications_and_tree_root) {
  const run_settings one = parsed({"*.c"});
  EXPECT_EQ(texts(one.search_specs), strings{"*.C"});
  EXPECT_EQ(first_file_spec(one), "*.C");
  EXPECT_EQ(tree_root(one), "*.C");

  // The tree root is the first file specification, whether it comes before or after -t.
  EXPECT_EQ(tree_root(parsed({"*.c", "-t"})), "*.C");

  // Text glued to -t is dropped: it is neither the tree root nor a file specification.
  const run_settings glued = parsed({"-t\\dos"});
  EXPECT_TRUE(glued.tree_mode);
  EXPECT_EQ(tree_root(glued), "");
  EXPECT_TRUE(glued.search_specs.empty());

  EXPECT_EQ(tree_root(parsed({"-t", "\\dos"})), "\\DOS");
  EXPECT_EQ(tree_root(parsed({"\\dos", "-t"})), "\\DOS");

  // With no file specification the two helpers differ: the listing falls back to "*", the tree
  // root stays empty.
  const run_settings none = parsed({"-s"});
  EXPECT_TRUE(none.search_specs.empty());
  EXPECT_EQ(first_file_spec(none), "*");
  EXPECT_EQ(tree_root(none), "");

  // Only a-z change case.
  EXPECT_EQ(first_file_spec(parsed({"m\xe9z\xc3\xa9.txt"})), "M\xe9Z\xc3\xa9.TXT");
}

TEST(options, exclusions) {
  const run_settings last = parsed({"*.c", "-x"});
  EXPECT_TRUE(last.exclude_patterns.empty());

  // The second -x empties the list, so B.C and C.C are gone. A.C came before any -x and stays a
  // file specification.
  const run_settings restarted = parsed({"a.c", "-x", "b.c", "c.c", "-x", "d.c"});
  EXPECT_EQ(texts(restarted.search_specs), strings{"A.C"});
  EXPECT_EQ(texts(restarted.exclude_patterns), strings{"D.C"});

  // Both patterns follow -x, so none is left to search for and the listing falls back to "*".
  const run_settings only = parsed({"-x", "*.obj", "*.c"});
  EXPECT_EQ(texts(only.exclude_patterns), (strings{"*.OBJ", "*.C"}));
  EXPECT_TRUE(only.search_specs.empty());
  EXPECT_EQ(first_file_spec(only), "*");
  EXPECT_EQ(tree_root(only), "");

  // Options still work after -x, and file arguments never go back to file specifications.
  const run_settings mixed = parsed({"-x", "t*.c", "-S", "u*.c"});
  EXPECT_EQ(texts(mixed.exclude_patterns), (strings{"T*.C", "U*.C"}));
  EXPECT_EQ(mixed.sort.key, sort_key::size);
}

TEST(options, attribute_letters) {
  struct attr_case {
    strings args;
    std::uint8_t mask;
    bool filter;
    bool normal;
  };
  // Each -a resets the mask but not `attr_normal`: "-aN", "-aR" gives mask 0x01 with normal still
  // set. Letters are combined by OR, so the doubled a in "-aard" counts once: 0x20 | 0x01 | 0x10 =
  // 0x31. Unknown letters add nothing, yet the filter is on.
  const attr_case cases[] = {
      {{}, attr_mask_all_but_label, false, false},
      {{"-a"}, 0x00, true, false},
      {{"-aard"}, 0x31, true, false},
      {{"/ahr"}, 0x03, true, false},
      {{"-AV"}, 0x08, true, false},
      {{"-aS"}, 0x04, true, false},
      {{"-an"}, 0x00, true, true},
      {{"-aAN"}, 0x20, true, true},
      {{"-aHS", "-aR"}, 0x01, true, false},
      {{"-aN", "-aR"}, 0x01, true, true},
      {{"-axyz?"}, 0x00, true, false},
  };
  for (const auto& c : cases) {
    const run_settings settings = parsed(c.args);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(settings.attrs.attr_mask, c.mask) << name;
    EXPECT_EQ(settings.attrs.attr_filter, c.filter) << name;
    EXPECT_EQ(settings.attrs.attr_normal, c.normal) << name;
  }
}

TEST(options, ignored_arguments) {
  // "-" and "/" alone have no letter after the prefix. They are dropped like unknown letters and
  // do not become file specifications.
  const run_settings settings = parsed({"-", "/", "-q", "-Z", "-?", "-1"});
  EXPECT_TRUE(settings.search_specs.empty());
  EXPECT_EQ(settings.sort.key, sort_key::name);
  EXPECT_FALSE(settings.show_help);
  EXPECT_FALSE(settings.attrs.attr_filter);
  // The page length has no value here, which differs from 10: it leaves the driver free to choose
  // one from the screen.
  EXPECT_FALSE(settings.page_lines);
}

TEST(options, nothing_is_cut) {
  strings args;
  // Fifteen names and the long path make 16 file specifications, so the path is at index 15.
  for (int i = 0; i < 15; ++i) args.push_back("f" + std::to_string(i) + ".c");
  const std::string long_spec = "c:\\" + std::string(200, 'd') + "\\*.c";
  args.push_back(long_spec);
  args.push_back("-x");
  for (int i = 0; i < 12; ++i) args.push_back(std::string(30, 'x') + std::to_string(i));
  // The 100 r's set the same bit, 0x01, and the final h adds 0x02.
  args.push_back("-a" + std::string(100, 'r') + "h");
  const run_settings settings = parsed(args);
  EXPECT_EQ(settings.search_specs.size(), 16u);
  EXPECT_EQ(settings.search_specs.at(10).text, "F10.C");
  std::string upper = long_spec;
  // `toupper` is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(settings.search_specs.at(15).text, upper);
  EXPECT_EQ(settings.exclude_patterns.size(), 12u);
  EXPECT_EQ(settings.exclude_patterns.at(11).text, std::string(30, 'X') + "11");
  EXPECT_EQ(settings.attrs.attr_mask, 0x03);  // the h past 100 characters still counts
}

TEST(options, odd_arguments_never_break_the_parser) {
  // The fixed seed gives the same arguments on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  const std::string alphabet = "-/aAlLxXvVtThHsSdDeEpPnN0123456789*?.:\\ \t\xff\x01";
  for (int round = 0; round < 2000; ++round) {
    strings args;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      std::string arg;
      // A length of 0 is possible, so empty arguments are tried too; they are stored as file
      // arguments.
      const int length = static_cast<int>(random() % 300);
      for (int j = 0; j < length; ++j) arg += alphabet[random() % alphabet.size()];
      args.push_back(arg);
    }
    const run_settings settings = parsed(args);
    // The page length may be unset, and 10 then stands in for it; a value that is set must not be
    // below the minimum.
    EXPECT_GE(settings.page_lines.value_or(10), 10);
    // An argument is stored once at most, in one list or the other, so together they cannot
    // outgrow the command line.
    EXPECT_LE(settings.search_specs.size() + settings.exclude_patterns.size(), args.size());
  }
}

TEST(options, host_paths_among_the_file_arguments) {
  // Only "/etc" and "/t" exist on this host.
  const host_path_test on_host = [](std::string_view arg) {
    return is_host_path_argument(arg, [](std::string_view path) {
      return path == "/etc" || path == "/t" ? host_kind::folder : host_kind::missing;
    });
  };
  // "/s", "/l50" and "/aHS" name nothing on this host and have the form of options. "/nope/x" does
  // not exist either, but its second "/" makes it a path. "/t" would be an option if the host had
  // no such folder.
  std::vector<std::string> args{"vux", "/etc", "/s",     "/l50",    "/aHS", "src/*.c",
                                "Dos", "-x",   "../Obj", "/nope/x", "-n",   "/t"};
  const run_settings settings = settings_from(
      args, [](const char*) { return std::nullopt; }, on_host);
  // Host paths keep their case, while the DOS argument "Dos" is upper-cased.
  EXPECT_EQ(settings.search_specs,
            (std::vector<file_argument>{{"/etc", true}, {"src/*.c", true}, {"DOS", false}}));
  // The -n between these paths is still read as an option, and it does not end the exclusion list.
  EXPECT_EQ(settings.exclude_patterns,
            (std::vector<file_argument>{{"../Obj", true}, {"/nope/x", true}, {"/t", true}}));
  EXPECT_EQ(settings.sort.key, sort_key::size);
  EXPECT_EQ(settings.page_lines, 50);
  EXPECT_EQ(settings.attrs.attr_mask, attr_hidden | attr_system);
  EXPECT_TRUE(settings.long_names);
  EXPECT_FALSE(settings.tree_mode) << "a host /t is a path";
  // Without the host to ask, an argument that begins with "/" stays an option.
  EXPECT_TRUE(parsed({"/t"}).tree_mode);
  // A "/" further on makes a host path even with no lookup, so the text is not upper-cased.
  EXPECT_EQ(texts(parsed({"a/b"}).search_specs), strings{"a/b"});
}

TEST(options, an_argument_that_begins_with_a_slash_is_an_option_only_in_an_exact_form) {
  struct slash_case {
    const char* arg;
    bool option;
  };
  // The exact forms are a known letter alone, l followed by digits, and a followed by attribute
  // letters. One character outside the form is enough to make a path: "/l50" is an option, "/l5x"
  // is not.
  const slash_case cases[] = {
      {"/s", true},     {"/S", true},   {"/t", true},    {"/?", true},    {"/l50", true},
      {"/L", true},     {"/aHS", true}, {"/ahrn", true}, {"/a", true},    {"/opt2", false},
      {"/src", false},  {"/e2", false}, {"/l5x", false}, {"/aHZ", false}, {"/foo", false},
      {"/tmp2", false}, {"/q", false},  {"/l-3", false},
  };
  // No path exists for this lookup, so the form of the argument alone decides.
  const host_kind_lookup nothing = [](std::string_view) { return host_kind::missing; };
  for (const auto& c : cases) {
    EXPECT_EQ(is_host_path_argument(c.arg, nothing), !c.option) << c.arg;
  }
  // Something of that name on the host wins, and a second "/" is always a path.
  const host_kind_lookup only_s = [](std::string_view path) {
    return path == "/s" ? host_kind::folder : host_kind::missing;
  };
  EXPECT_TRUE(is_host_path_argument("/s", only_s));
  EXPECT_TRUE(is_host_path_argument("/s/", nothing));
  // A typo is one name below the root that names nothing and holds no wildcard.
  EXPECT_TRUE(names_nothing_below_root("/opt2", nothing));
  EXPECT_FALSE(names_nothing_below_root("/us*", nothing)) << "a pattern of the root";
  EXPECT_FALSE(names_nothing_below_root("/tmp/x", nothing));
  // This name exists on the host, so it cannot be a typo.
  EXPECT_FALSE(names_nothing_below_root("/s", only_s));
}

TEST(options, double_dash_ends_the_options) {
  // The first "--" ends the options, so the second is a file argument itself. "/S" holds a "/" and
  // is therefore kept as a host path, while "--all" is upper-cased like other DOS names and not
  // reported as unknown.
  const run_settings settings = parsed({"-s", "--", "-dash.txt", "/S", "--", "--all"});
  EXPECT_EQ(settings.sort.key, sort_key::size);
  EXPECT_FALSE(settings.sort.descending) << "/S after -- is no option";
  EXPECT_EQ(settings.search_specs,
            (std::vector<file_argument>{
                {"-DASH.TXT", false}, {"/S", true}, {"--", false}, {"--ALL", false}}));
  EXPECT_EQ(settings.unknown_option, "");
  // "--" ends the options but not the exclusion list that -x began, so the name after it is still
  // an exclusion.
  const run_settings excluding = parsed({"*.c", "-x", "--", "-x.c"});
  EXPECT_EQ(texts(excluding.exclude_patterns), strings{"-X.C"});
}

TEST(options, unknown_long_options_are_kept_for_the_driver_to_report) {
  EXPECT_EQ(parsed({"--color", "--all"}).unknown_option, "--color") << "the first one";
  // Only an argument of exactly two dashes ends the options; three make an unknown long option.
  EXPECT_EQ(parsed({"---"}).unknown_option, "---");
  EXPECT_EQ(parsed({"--help", "--version"}).unknown_option, "");
  EXPECT_TRUE(parsed({"/?"}).show_help) << "as on DOS";
  // DOS asks for help with "/?"; with a dash the same character is an unknown letter and ignored.
  EXPECT_FALSE(parsed({"-?"}).show_help);
}

TEST(options, long_options) {
  const run_settings help = parsed({"--help"});
  EXPECT_TRUE(help.show_help);
  // The long form also asks for the Linux help, which -h does not.
  EXPECT_TRUE(help.help_on_linux);
  EXPECT_FALSE(parsed({"-h"}).help_on_linux);
  EXPECT_TRUE(parsed({"--version"}).show_version);
  // Other long options are ignored, as unknown letters are.
  const run_settings other = parsed({"--hello", "--v", "-N"});
  // A long option is never read by its letters: "--hello" is not -h and "--v" is not -v, and the
  // -N after them still works.
  EXPECT_FALSE(other.show_help);
  EXPECT_FALSE(other.view_mode);
  EXPECT_TRUE(other.long_names);
}

TEST(options, listings_across_folders) {
  const run_settings none = parsed({});
  EXPECT_FALSE(none.recursive || none.bare || none.wide);
  // Letters in either case, "/" for "-", and whatever follows the letter ignored.
  for (const run_settings& settings : {parsed({"-r", "-b", "-w"}), parsed({"/R", "/B", "/W"}),
                                       parsed({"-rx", "-bare", "-wide"})}) {
    EXPECT_TRUE(settings.recursive);
    EXPECT_TRUE(settings.bare);
    EXPECT_TRUE(settings.wide);
  }
}

TEST(decimal_number, reads_like_atoi_without_wrapping) {
  struct number_case {
    const char* text;
    int value;
  };
  // Leading spaces and tabs are skipped, but a newline is not, so "\n5" is 0. A sign must touch
  // its digits: " - 1" is 0 and "-7" is -7. Values past either end of an int stop at that end.
  const number_case cases[] = {
      {"", 0},
      {"1", 1},
      {"  \t42", 42},
      {"-7", -7},
      {"+8", 8},
      {"12abc", 12},
      {"word", 0},
      {"--1", 0},
      {" - 1", 0},
      {"\n5", 0},
      {"0", 0},
      {"65536", 65536},
      {"2147483648", 2147483647},
      {"-2147483649", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vux
