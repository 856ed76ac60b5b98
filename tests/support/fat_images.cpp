/*
 * Builds FAT images and reads them back: mkfs.fat and mtools do the work inside the file system,
 * and plain streams do the raw edits. External commands go through run_tool, which throws on
 * failure, so a helper that returns has had its tools succeed. The listing and figure readers
 * parse the text those tools print. An image has to be made before it can be filled, listed or
 * edited in place.
 */
#include "support/fat_images.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "disk/images/disk_volume.h"

namespace vux::testing {

// Returns null as soon as a step yields nothing: the file source, then the volume within it, then
// the FAT file system. Ownership passes along from each step to the next.
std::unique_ptr<fat_volume> open_fat_volume(const std::string& path) {
  std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return nullptr;
  opened<byte_source> volume = volume_of(std::move(file), std::nullopt);
  return volume.value ? fat_volume::open(std::move(volume.value)) : nullptr;
}

scratch_folder::scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vux-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so afterwards `pattern` holds the name of the
  // folder it made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

scratch_folder::~scratch_folder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal in `ignored` rather than throwing
  // filesystem_error, which would end the program if it left a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added,
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string run_tool(const std::string& command) {
  // The assignments in front hold for the one command that follows them, so `command` should be a
  // single command and not a list. Error output is joined to the normal output, which puts the
  // tool's own message into the exception below and also into the text returned on success.
  const std::string full =
      "MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null LC_ALL=C TZ=UTC " + command + " 2>&1";
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed: " + command);
  std::string output;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code: a tool ended by a signal has no exit code and
  // counts as failed, like one that exits with anything but 0.
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + command + "\n" + output);
  }
  return output;
}

void make_fat_image(const std::string& image, int kilobytes, const std::string& options) {
  // -C makes the file itself and refuses one that already exists. The fixed -i keeps the volume ID
  // the same from image to image. `options` goes in unquoted, so that it can hold several
  // arguments.
  run_tool("mkfs.fat -C -i 1234ABCD " + options + " " + shell_quote(image) + " " +
           std::to_string(kilobytes));
}

void make_host_file(const std::string& path, std::size_t size, const std::string& stamp,
                    char fill) {
  // The stream is a temporary, closed at the end of this statement. The data is thus written
  // before touch sets the time; a later write would change it again.
  std::ofstream(path, std::ios::binary) << std::string(size, fill);
  run_tool("touch -d " + shell_quote(stamp) + " " + shell_quote(path));
}

void make_mbr_disk(const std::string& disk, const std::vector<partition>& entries,
                   const std::string& volume, std::uint32_t volume_start) {
  std::vector<std::uint8_t> mbr(512, 0);
  for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
    // The table starts at byte 446 with 16 bytes an entry, so entry 1 lies at 462. Only four fit
    // before the signature at 510, and further entries are dropped.
    const std::size_t at = 446 + i * 16;
    mbr[at + 4] = entries[i].type;
    for (std::size_t b = 0; b < 4; ++b) {
      // Start and length are stored low byte first: a start of 2048 (0x800) becomes 00 08 00 00.
      mbr[at + 8 + b] = static_cast<std::uint8_t>(entries[i].start >> (8 * b));
      mbr[at + 12 + b] = static_cast<std::uint8_t>(entries[i].sectors >> (8 * b));
    }
  }
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  std::ofstream out(disk, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(mbr.data()), 512);
  // Zeros fill the sectors between the MBR and the volume: a `volume_start` of 63 needs 62 of
  // them, 31744 bytes. It must be at least 1, as sector 0 is taken. It isn't checked against
  // `entries`, so the caller keeps the two in step.
  const std::vector<char> gap((volume_start - 1) * 512u, 0);
  out.write(gap.data(), static_cast<std::streamsize>(gap.size()));
  std::ifstream in(volume, std::ios::binary);
  out << in.rdbuf();
}

namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const listed& l) {
  return out << l.name << " " << l.size << " " << l.year << "-" << l.month << "-" << l.day << " "
             << l.hour << ":" << l.minute;
}

std::vector<listed> mdir_listing(const std::string& image, const std::string& directory) {
  std::istringstream lines(
      run_tool("mdir -a -i " + shell_quote(image) + " " + shell_quote("::" + directory)));
  std::vector<listed> result;
  std::string line;
  bool in_listing = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("Directory for")) {
      in_listing = true;
      std::getline(lines, line);  // the blank line below it
      continue;
    }
    // Entry rows have a name in their first column. Rows that start with blanks, such as the
    // totals at the end, and rows too short to hold a size are passed over.
    if (!in_listing || line.size() < 13 || line.starts_with("   ")) continue;
    // The 8.3 name stands in fixed columns, base in 0 to 7 and extension in 9 to 11. The size,
    // date and time after it are split at blanks, and a long name at the end of the row is left
    // unread.
    const std::string base = trimmed(line.substr(0, 8));
    const std::string extension = trimmed(line.substr(9, 3));
    std::istringstream rest(line.substr(12));
    std::string size, date, time;
    rest >> size >> date >> time;
    listed l{extension.empty() ? base : base + "." + extension,
             size == "<DIR>" ? -1 : std::stoll(size)};
    std::sscanf(date.c_str(), "%d-%d-%d", &l.year, &l.month, &l.day);
    std::sscanf(time.c_str(), "%d:%d", &l.hour, &l.minute);
    result.push_back(l);
  }
  return result;
}

std::uint64_t mdir_free_bytes(const std::string& image) {
  std::istringstream lines(run_tool("mdir -i " + shell_quote(image) + " ::"));
  std::string line;
  while (std::getline(lines, line)) {
    const auto at = line.find(" bytes free");
    if (at == std::string::npos) continue;
    std::string digits;
    // mdir groups the digits with blanks, so only the digits are kept: "1 457 664" is read as
    // 1457664.
    for (char c : line.substr(0, at)) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return std::stoull(digits);
  }
  throw std::runtime_error("mdir gave no free space");
}

std::uint64_t minfo_figure(const std::string& image, const std::string& label) {
  std::istringstream lines(run_tool("minfo -i " + shell_quote(image) + " ::"));
  std::string line;
  while (std::getline(lines, line)) {
    // stoull skips leading blanks and stops at the first character that is no digit, so a unit
    // after the number does no harm.
    if (line.starts_with(label)) return std::stoull(line.substr(label.size()));
  }
  throw std::runtime_error("minfo gave no " + label);
}

void fill_sample_volume(const scratch_folder& folder, const std::string& image) {
  const std::string i = " -i " + shell_quote(image) + " ";
  struct host_file {
    const char* name;
    std::size_t size;
    const char* stamp;
  };
  const host_file files[] = {
      {"HELLO.TXT", 6, "2021-03-04 05:06:07"},  {"Long file name.txt", 1000, "1999-12-31 23:59:58"},
      {"BIG.BIN", 5000, "2010-06-15 12:00:00"}, {"HIDDEN.DAT", 1, "2001-01-01 00:00:00"},
      {"SYSTEM.DAT", 2, "2002-02-02 02:02:02"}, {"READONLY.DAT", 3, "2003-03-03 03:03:03"},
      {"PLAIN.DAT", 4, "2004-04-04 04:04:04"},  {"NOEXT", 513, "2005-05-05 05:05:05"},
  };
  // One mcopy takes the files in the order of the table, and -m keeps their host times, without
  // which the stamps set above would be lost.
  std::string copy = "mcopy -m" + i;
  for (const auto& f : files) {
    make_host_file(folder.file(f.name), f.size, f.stamp);
    copy += shell_quote(folder.file(f.name)) + " ";
  }
  run_tool(copy + "::");
  // SUB comes before SUB/DEEP because mmd needs the parent to be there.
  run_tool("mmd" + i + "::SUB ::SUB/DEEP ::EMPTY");
  make_host_file(folder.file("inner.c"), 77, "2020-02-29 23:58:00");
  run_tool("mcopy -m" + i + shell_quote(folder.file("inner.c")) + " ::SUB/DEEP/INNER.C");
  run_tool("mattrib" + i + "+h ::HIDDEN.DAT");
  run_tool("mattrib" + i + "+s ::SYSTEM.DAT");
  run_tool("mattrib" + i + "+r ::READONLY.DAT");
  // The attributes are changed after the copy, since the files must be in the image before mattrib
  // can find them.
  run_tool("mattrib" + i + "-a ::PLAIN.DAT");
  run_tool("mlabel" + i + "::VUXDISK");
}

std::vector<std::uint8_t> read_bytes(const std::string& path, std::uint64_t offset,
                                     std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<std::uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // A read that ends early sets the stream's fail state, so a returned vector holds `count` bytes
  // from the file and no zeros left over from its construction.
  if (!in) throw std::runtime_error("short read from " + path);
  return bytes;
}

void write_bytes(const std::string& path, std::uint64_t offset,
                 const std::vector<std::uint8_t>& bytes) {
  // Opening for reading as well as writing keeps the rest of the file; writing alone would empty
  // it. The file must already exist.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("write failed to " + path);
}

void write_le(const std::string& path, std::uint64_t offset, std::uint64_t value, int width) {
  std::vector<std::uint8_t> bytes;
  // Low byte first: 0x1234 at width 2 is written as 34 12. `width` may be at most 8, the bytes in
  // `value`.
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  write_bytes(path, offset, bytes);
}

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty vector, not an exception.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint64_t slot_offset(const std::string& image, const std::string& stored_name) {
  const std::vector<std::uint8_t> bytes = read_whole_file(image);
  // Looks at each 32-byte step of the whole image, file data included, because it doesn't follow
  // the directory structure.
  for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32) {
    const auto slot = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    // Both ranges have their ends given, so their lengths must agree too: a name that isn't 11
    // bytes long matches nothing. The cast lets bytes from 0x80 up compare equal where char is
    // signed.
    if (std::equal(stored_name.begin(), stored_name.end(), slot, slot + 11,
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      return at;
    }
  }
  throw std::runtime_error("no slot " + stored_name + " in " + image);
}

}  // namespace vux::testing
