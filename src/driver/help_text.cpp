/*
 * Holds the help as two tables of lines and prints them to the console a page at a time. The
 * general table comes first; the Linux table follows only when the caller asks for it. One writer
 * serves both with one running line count, so page breaks carry over from the first table to the
 * second, and Esc at a pause ends the whole print. A backslash takes two characters in a literal
 * and one on screen, so rows that hold one look shifted here though their columns agree.
 */
#include "driver/help_text.h"

#include <string>

#include "listing/pause_prompt.h"

namespace vux {
namespace {

// One space and not an empty string, as the layout test rejects an empty row; print_help writes it
// as a space and a newline.
constexpr const char* blank = " ";

}  // namespace

// Option rows: the option from column 3, the example from column 9, the action from column 27.
const std::array<const char*, help_line_count> help_lines = {
    "             VUX is an enhanced option directory listing utility.",
    blank,
    "FORMAT : vux [filespec [filespec2 filespec3 ... filespecN]][options]",
    "filespec : the search pattern, as in *.c, file.* or ???n00ag.*; only the first",
    "           filespec may carry a drive and a full or partial path. A filespec",
    "           may hold more than one * anywhere in the name: *a*.c asks for the",
    "           names that hold an a and have the extension C, and",
    "           *????.* asks for names of four or more characters.",
    blank,
    " OPTION  EXAMPLE           ACTION",
    "   -s    vux -s            sort by size, smallest file first",
    "   -S    vux *.c -S        sort by size, largest file first",
    "   -d    vux a*.* - d      sort by date and time, oldest file first",
    "   -D    vux a: -D         sort by date and time, newest file first",
    blank,
    "The following options are not case sensative",
    "   -E    vux \\c\\bin -e     sort alphabetically by extension",
    "   -P    vux -p            sort by position on disk",
    "   -Ln   vux -l500 >x      where n is any integer (i.e. 25, 43, 500, etc.) to",
    "                           set the lines used for the display; 10 at least",
    "   -X    vux -x *.obj      used with 1 or more file specifications to denote",
    "                           the entries to leave out of the listing; each is",
    "                           a specific file or a type: x.y, *.c, ???n00??.exe",
    "   -A    vux -aard         specifies file attributes to use for listing.",
    "                           (A)rchive, (R)ead only, (H)idden, (V)olume id,",
    "                           (S)ystem and Sub(D)irectory",
    "   -V    vux -v            view (scroll) listing using KEYPAD keys to scroll,",
    "                           ESC or ENTER ends the view",
    "   -T    vux -t \\dos       gives a directory tree starting from the specified",
    "                           subdirectory, or from the current one when none",
    "                           is given; a lone backslash (vux -t \\) gives the",
    "                           whole tree from the root. With -v the tree fills",
    "                           the screen: the arrow and page keys move a",
    "                           highlight over it, ENTER picks the highlighted",
    "                           subdirectory and ESC leaves. The subdirectory",
    "                           picked is then listed, all files (*), in the",
    "                           scrolling form; file specifications and",
    "                           exclusions do not apply to it. No other options",
    "                           can be used with -t.",
    blank,
    "Only one of the sort options -s, -S, -d, -D, -e and -p may be given at a time;",
    "-l, -x, -v and -a may be combined with each other and with one sort option.",
    blank,
    blank,
    "DEFAULTS :  filespec - *",
    "            page length - the current number of screen lines (it depends on",
    "            the video mode); sort - by file name",
    blank,
    "    NOTE : Output can be redirected to a file or piped to another program.",
    "           When it is longer than one screen, the program still waits for",
    "           a key after each page, and as the prompt went into the output",
    "           the machine seems to hang. Keep pressing keys until the prompt",
    "           returns, or give -l with a large number such as 500, so that no",
    "           key is asked for between screens:",
    "           vux *.c -l500 >listing.txt",
    blank,
    "EXAMPLES : vux *.c -l500 >prn",
    "           lists the .c files of the current directory on the printer,",
    "           500 lines to the page.",
    "           vux -h -l100 >prn",
    "           sends this help to the printer without pauses.",
    blank,
    "           vux \\src\\*.c *.h *.asm -x t*.c t*.h -l43 -e",
    "           lists the .c, .h and .asm files of \\src, leaving out the .c and",
    "           .h files whose names begin with t, 43 lines to the page, sorted",
    "           by extension. Only the first filespec carries the path; the",
    "           others are matched against the names found in \\src.",
};

// The prose keeps the column of the NOTE, the option rows those of the table above.
const std::array<const char*, linux_help_line_count> linux_help_lines = {
    blank,
    "ON LINUX : a filespec that holds a / is a host path, from the current folder",
    "           or from the root: vux /etc, vux src/*.c, vux ../x. A folder means",
    "           its contents, and the shell's own lists of names work. Quote DOS",
    "           paths, as the shell takes the \\ itself: vux 'C:\\DOS\\*.EXE'.",
    "           Patterns match the long names too: *.conf finds a.conf (A~1.CON).",
    " OPTION  EXAMPLE           ACTION",
    "   -N    vux -n            one entry a row, with its long name after it",
    "   --help                  this help, with these lines",
    "   --version               prints the version of VUX and ends",
    blank,
    "    EXIT : 0 when all went well, also when no file matched; 2 when the folder",
    "           to list or the tree's start cannot be read, or entries were listed",
    "           whose details could not be read, with a line on standard error; 1",
    "           when memory runs out or standard output cannot be written.",
    blank,
    "  DRIVES : VUX_DRIVE_X=path maps drive X: to a host folder or a disk image,",
    "           disk.img@2 to its partition 2. A host path through an image file",
    "           opens it on the first free letter: vux disk.img/, vux cd.iso/SETUP/.",
    "           Folders match by their long names too: vux 'A:\\My Documents\\'.",
    "           VUX_CODEPAGE=850, or VUX_DRIVE_X=path,cp850, reads 8.3 names in",
    "           code page 850. A / argument that is no option and no path fails",
    "           (vux /opt2); -- ends the options: vux -- -name.txt; /? is the help.",
    blank,
    "   -R    vux -r *.c        every folder below as well: a block each, totals",
    "   -B    vux -r -b *.c     bare paths alone, one a line (C:\\SRC\\A.C; with -n",
    "                           the host path), no pause when redirected",
    "   -W    vux -w            names only, five to a row, [FOLDERS] in brackets",
};

// Runs both tables through one lambda and returns as soon as it gives false. With page_lines 25
// and on_linux set, 95 lines go out with pauses after 24, 48 and 72; the third falls after the
// fifth Linux line, as 67 + 5 = 72, and the last 23 lines end without a pause.
void print_help(console& con, int page_lines, bool on_linux) {
  // One less than the page leaves a row for the prompt: 25 gives 24 lines before each pause. This
  // is also the divisor below, so it must not be 0; the required minimum of 10 keeps it at 9 or
  // more.
  const int lines_per_pause = page_lines - 1;
  // Captured by reference and not reset between the loops. A count for each table would put the
  // first Linux pause, at 25 lines a page, 24 lines into that table instead of 5.
  int written = 0;
  // False once Esc at a pause has ended the help.
  const auto write_line = [&](const char* line) {
    // The entry must not be null, as std::string cannot be built from a null pointer. A table with
    // fewer rows than its count in the header is filled up with nulls, and one with more does not
    // compile, so rows and count change together.
    std::string text = line;
    text += '\n';
    con.write(text);
    ++written;
    // The count is tested first, so pause_prompt is called only at a multiple of lines_per_pause.
    // Nothing checks whether more lines follow: with page_lines 68 the general help pauses after
    // its 67th and last line, while 69 gives no pause.
    return written % lines_per_pause != 0 || !pause_prompt(con);
  };
  for (const char* line : help_lines) {
    // Leaves print_help altogether, so Esc in the general help skips the Linux lines too.
    if (!write_line(line)) return;
  }
  if (!on_linux) return;
  for (const char* line : linux_help_lines) {
    if (!write_line(line)) return;
  }
}

}  // namespace vux
