/*
 * Turns the mapping of each drive letter into a drive and finds where host paths lead on those
 * drives. The constructor sorts each mapping into a folder opened at once, an image left pending,
 * or a problem text kept for later. drive() settles what is pending, and the other queries about a
 * letter's image or mapping go through it, so a text is reported once, on first use. Host paths
 * take one of two ways: a real folder goes to the mapped root that holds it, and a path the host
 * cannot follow is tried as a path through an image file, which may claim a free letter.
 */
#include "platform/host/drive_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/code_pages.h"
#include "platform/host/host_drive.h"
#include "platform/host/image_paths.h"
#include "platform/host/long_paths.h"
#include "platform/typed_path.h"

namespace vux {
namespace {

// The arrays in the header spell the same 26, so both have to change together.
constexpr std::size_t drive_count = 26;

// What one mapping came to: a folder fills `drive` and `host`, an image fills only `image`, and a
// failure fills only `problem`. `host` points at the object that `drive` owns.
struct made_drive {
  std::unique_ptr<dos_drive> drive;
  host_drive* host = nullptr;
  std::optional<image_name> image;  // an image to open when first used
  std::string problem;              // why the mapping gives no drive, when it gives none
};

// The path with its links, "." and ".." worked out, or nothing when it does not lead to something
// that exists. An empty path returns before realpath is called and so leaves errno as it was,
// which dos_folder_of has to allow for.
std::optional<std::string> resolved_path(const std::string& path) {
  if (path.empty()) return std::nullopt;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

bool is_image_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}

// Tries the whole value as a path first and only then as an image name with a part, so a file
// really called "odd@5" is taken whole. Images are recorded here and not opened.
made_drive make_drive(const std::string& value) {
  const std::optional<std::string> path = resolved_path(value);
  struct stat st;
  if (!path || ::stat(path->c_str(), &st) != 0) {
    // "disk.img@5" is partition 5 of disk.img, "cd.iso@boot" the boot image of cd.iso,
    // unless a file has the whole name.
    const std::optional<image_name> split = split_image_part(value);
    const std::optional<std::string> disk = split ? resolved_path(split->path) : std::nullopt;
    if (!disk || !is_image_file(*disk)) {
      return {nullptr, nullptr, std::nullopt, "no such file or folder"};
    }
    return {nullptr, nullptr, image_name{*disk, split->part}, {}};
  }
  // A block device counts as an image just as a regular file does; a character device such as
  // /dev/null falls through to the problem below.
  if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) {
    return {nullptr, nullptr, image_name{*path, {}}, {}};
  }
  if (!S_ISDIR(st.st_mode)) {
    return {nullptr, nullptr, std::nullopt, "neither a folder nor a disk image"};
  }
  std::unique_ptr<host_drive> host = host_drive::open(*path);
  // Taken before the move below empties `host`. The object itself stays where it is, so the
  // pointer holds for as long as the table keeps the drive.
  host_drive* raw = host.get();
  if (!host) return {nullptr, nullptr, std::nullopt, "the folder cannot be opened"};
  return {std::move(host), raw, std::nullopt, {}};
}

// A mapping "disk.img,cp850" taken apart: the path, and the code page when the suffix names
// one. A value that names a file whole, or has no suffix of a code page's form, stays whole;
// `problem` tells of a suffix that names no code page VUX reads.
struct mapped_value {
  std::string path;
  std::optional<int> code_page;
  std::string problem;
};

// Splits at the last comma, so "a,b,cp850" gives the path "a,b" and 850. A part comes before the
// suffix: "disk.img@5,cp850" leaves "disk.img@5" for make_drive to split.
mapped_value split_code_page_suffix(const std::string& value) {
  const std::size_t comma = value.rfind(',');
  struct stat st;
  if (comma == std::string::npos || ::stat(value.c_str(), &st) == 0) return {value, {}, {}};
  const std::string suffix = value.substr(comma + 1);
  if (const std::optional<int> code_page = read_code_page(suffix)) {
    return {value.substr(0, comma), code_page, {}};
  }
  // The size is tested first because the suffix may be empty or a single letter. Without "cp" in
  // front, the comma is taken as part of the file's name.
  if (suffix.size() < 2 || ascii_upper(suffix[0]) != 'C' || ascii_upper(suffix[1]) != 'P') {
    return {value, {}, {}};
  }
  // The path is still cut before the comma, so the drive works and only its code page falls back
  // to the common one.
  return {
      value.substr(0, comma),
      {},
      "no code page " + suffix.substr(2) + " (VUX reads " + std::string(known_code_pages()) + ")"};
}

// The host folders of `path` below `root`, or nothing when `root` does not hold it.
std::optional<std::vector<std::string>> folders_below(const std::string& root,
                                                      const std::string& path) {
  std::string_view rest = path;
  // "/" is handled apart because it already ends in the separator: taking it off "/etc" would
  // leave "etc", which the test for a following slash would refuse.
  if (root != "/") {
    if (!rest.starts_with(root)) return std::nullopt;
    rest.remove_prefix(root.size());
    // Keeps a root from holding its neighbours: "/a/b" is a prefix of "/a/bc", but what is left,
    // "c", does not begin a new name.
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
  } else if (!rest.starts_with('/')) {
    return std::nullopt;
  }
  std::vector<std::string> folders;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    if (!name.empty()) folders.emplace_back(name);
    // The last name has no slash after it, and npos + 1 would wrap to 0, so the loop would never
    // end. Doubled slashes give empty names, which are skipped: "/c//d" yields "c" and "d".
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
  }
  return folders;
}

}  // namespace

drive_settings read_drive_settings() {
  drive_settings settings;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("VUX_DRIVE_") + letter;
    // A variable that is set but empty is stored too. That matters for C:, where an empty mapping
    // replaces the default "/" and leaves the letter without a drive.
    if (const char* value = std::getenv(name.c_str())) settings.mappings[letter] = value;
  }
  if (const char* code_page = std::getenv("VUX_CODEPAGE")) settings.code_page = code_page;
  // The buffer doubles from 256 for as long as getcwd answers ERANGE. On any other failure
  // current_dir stays empty.
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(buffer.find('\0'));
      // A folder outside the process's root reads "(unreachable)/...": no drive holds it.
      if (buffer.starts_with('/')) settings.current_dir = buffer;
      break;
    }
    if (errno != ERANGE) break;  // deleted, or an ancestor may not be read
    buffer.resize(buffer.size() * 2);
  }
  return settings;
}

drive_table::drive_table(const drive_settings& settings, image_opener open_image,
                         problem_sink report, member_opener open_member)
    : open_image_(std::move(open_image)),
      report_(std::move(report)),
      open_member_(std::move(open_member)),
      current_dir_(settings.current_dir) {
  int every_code_page = default_code_page;
  if (!settings.code_page.empty()) {
    if (const std::optional<int> code_page = read_code_page(settings.code_page)) {
      every_code_page = *code_page;
    } else {
      code_page_problems_.push_back("VUX_CODEPAGE=" + settings.code_page +
                                    ": no code page VUX reads (" + std::string(known_code_pages()) +
                                    "), so 437");
    }
  }
  // Filled before the loop so that a mapping's own suffix can replace the common code page for its
  // letter.
  code_pages_.fill(every_code_page);
  for (std::size_t index = 0; index < drive_count; ++index) {
    const char letter = static_cast<char>('A' + index);
    const auto mapped = settings.mappings.find(letter);
    const std::string value =
        mapped != settings.mappings.end() ? mapped->second : (letter == 'C' ? "/" : "");
    if (value.empty()) continue;
    // Set before it is known whether the mapping works: a letter whose mapping fails stays taken,
    // and image_drive does not hand it to some other image.
    held_[index] = true;
    const std::string named = std::string{letter, ':', ' '};
    const mapped_value mapping = split_code_page_suffix(value);
    if (mapping.code_page) code_pages_[index] = *mapping.code_page;
    if (!mapping.problem.empty()) {
      code_page_problems_.push_back(named + value + ": " + mapping.problem);
    }
    made_drive made = make_drive(mapping.path);
    drives_[index] = std::move(made.drive);
    host_drives_[index] = made.host;
    if (made.image) {
      const std::string where = made.image->path + image_part_suffix(made.image->part);
      // Both are needed: the pending entry is dropped at the first use, while images_ keeps the
      // name so that a later path through the same image finds this letter.
      pending_images_[index] = pending_image{*made.image, named + where};
      images_[index] = *made.image;
    }
    if (!made.problem.empty()) {
      mapping_problems_[index] = named + mapping.path + ": " + made.problem;
    }
  }
  // Mapped folders are opened by their resolved paths, so the current directory is resolved as
  // well before the two are compared. If that fails it is used as it stands; an empty one lies
  // below no root, and the current drive stays C:.
  const std::string cwd = resolved_path(settings.current_dir).value_or(settings.current_dir);
  if (const auto index = holding_drive(cwd, current_host_folders_)) {
    current_ = static_cast<int>(*index);
  }
}

// With C: at /c and D: at /c/d, the path /c/d/sub gives D: and the folder "sub". `folders` is
// written only on a match and is left alone when no drive holds the path.
std::optional<std::size_t> drive_table::holding_drive(const std::string& path,
                                                      std::vector<std::string>& folders) const {
  std::optional<std::size_t> holder;
  std::size_t longest = 0;
  for (std::size_t index = 0; index < drive_count; ++index) {
    if (host_drives_[index] == nullptr) continue;
    const std::string& root = host_drives_[index]->root();
    // Skipping equal lengths lets the first letter win when two are mapped to the same folder.
    if (holder && root.size() <= longest) continue;
    if (auto below = folders_below(root, path)) {
      holder = index;
      longest = root.size();
      folders = std::move(*below);
    }
  }
  return holder;
}

std::string drive_table::absolute_host_path(std::string_view path) const {
  if (path.starts_with('/') || current_dir_.empty()) return std::string(path);
  std::string absolute = current_dir_;
  absolute += '/';
  absolute += path;
  return absolute;
}

bool drive_table::too_long_from_the_root(std::string_view path) const {
  // PATH_MAX counts the terminating NUL, so a path of exactly that many characters is already too
  // long.
  return !path.starts_with('/') && absolute_host_path(path).size() >= PATH_MAX;
}

host_kind drive_table::host_path_kind(std::string_view host_path) {
  // Beyond what the host takes at once, a relative path is taken as it is, from the process's
  // current directory, which is the settings' where it lies that deep.
  const std::string path =
      too_long_from_the_root(host_path) ? std::string(host_path) : absolute_host_path(host_path);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? host_kind::folder : host_kind::other;
  }
  // Kept because the lstat below overwrites errno.
  const int why = errno;
  // A link that leads nowhere is still there.
  if (::lstat(path.c_str(), &st) == 0) return host_kind::other;
  // Only these two errors can mean a path through an image: "disk.img/DOS" fails with ENOTDIR, and
  // "disk.img@2/DOS" with ENOENT, as no entry has that name. Others, such as a folder that may not
  // be entered, end the search.
  if (why != ENOTDIR && why != ENOENT) return host_kind::missing;
  const std::optional<path_through_file> through = split_at_file(host_path, current_dir_);
  // Needed for the call only; this method answers with a kind and drops the reason.
  find_error error = find_error::path_not_found;
  const std::optional<image_place> inside =
      through ? image_place_of(*through, error) : std::nullopt;
  return inside ? inside->place.kind : host_kind::missing;
}

host_folder_place drive_table::dos_folder_of(std::string_view host_folder) {
  host_folder_place place;
  // An empty path fails without setting errno, and a value left from an earlier call would then
  // pass for the reason.
  errno = 0;
  const std::optional<std::string> path = too_long_from_the_root(host_folder)
                                              ? resolve_below_current(host_folder, current_dir_)
                                              : resolved_path(absolute_host_path(host_folder));
  if (!path) {
    // A folder on the way that may not be entered hides what lies below it.
    if (errno == EACCES) place.error = find_error::access_denied;
    if (errno == ENOTDIR || errno == ENOENT) return image_folder_of(host_folder);
    return place;
  }
  struct stat st;
  // stat cannot take a path of PATH_MAX or more, so the check is left out for those.
  if (path->size() < PATH_MAX && (::stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    return place;  // a longer one was found to be a folder name by name
  }
  std::vector<std::string> folders;
  const std::optional<std::size_t> index = holding_drive(*path, folders);
  if (!index) {
    place.error = find_error::invalid_drive;
    return place;
  }
  place.found = true;
  place.dos_path = {static_cast<char>('A' + *index), ':'};
  for (const std::string& name : host_drives_[*index]->short_path(folders)) {
    place.dos_path += '\\';
    place.dos_path += name;
  }
  return place;
}

host_folder_place drive_table::image_folder_of(std::string_view host_folder) {
  host_folder_place place;
  const std::optional<path_through_file> through = split_at_file(host_folder, current_dir_);
  if (!through) return place;
  // Passing place.error lets a failure on the way reach the caller. When the place is found but is
  // no folder, the error keeps its initial value.
  const std::optional<image_place> inside = image_place_of(*through, place.error);
  if (!inside || inside->place.kind != host_kind::folder) return place;
  place.found = true;
  place.dos_path = {static_cast<char>('A' + inside->index), ':'};
  for (const std::string& name : inside->place.folders) {
    place.dos_path += '\\';
    place.dos_path += name;
  }
  return place;
}

// Follows the path into the image and, if a file inside has more names after it, once more into
// the image that this file holds. It goes no deeper than that. `through` has to outlive the call,
// since `names` only views its list.
std::optional<drive_table::image_place> drive_table::image_place_of(
    const path_through_file& through, find_error& error) {
  std::optional<std::size_t> index = image_drive(
      through.file, through.shown,
      [this, &through] {
        // Without images to read, a file on the way is only a file.
        return open_image_ ? open_image_(through.file.path, through.file.part)
                           : opened<dos_drive>{nullptr, {}, true};
      },
      error);
  if (!index) return std::nullopt;
  std::span<const std::string> names = through.inside;
  typed_place inside = follow_typed_names(*drives_[*index], names);
  // For "x.zip/GAMES/d.img/DOS" the names are GAMES, d.img and DOS, and through_file is 1. The
  // member becomes "GAMES\D.IMG", the shown name "x.zip/GAMES/d.img", and only DOS is left to
  // follow in the second image.
  if (inside.through_file && open_member_) {
    // A file inside with more after it: the path goes on inside the image it holds.
    std::string member;
    for (const std::string& folder : inside.folders) member += folder + "\\";
    member += inside.file_name;
    std::string shown = through.shown;
    for (std::size_t i = 0; i <= *inside.through_file; ++i) shown += "/" + names[i];
    // The joined name serves as a key in images_, by which the next path through the same member
    // finds its letter; the opener gets the file and the member separately.
    index = image_drive(
        {through.file.path + image_part_suffix(through.file.part) + "/" + member, {}}, shown,
        [this, &through, &member] { return open_member_(through.file.path, member); }, error);
    if (!index) return std::nullopt;
    names = names.subspan(*inside.through_file + 1);
    inside = follow_typed_names(*drives_[*index], names);
  }
  return image_place{*index, std::move(inside)};
}

std::optional<std::size_t> drive_table::image_drive(const image_name& image,
                                                    const std::string& shown,
                                                    const std::function<opened<dos_drive>()>& open,
                                                    find_error& error) {
  for (std::size_t index = 0; index < drive_count; ++index) {
    if (images_[index] != image) continue;
    // drive() opens the image if it is still pending. One that failed before is not tried again.
    if (drive(static_cast<int>(index)) != nullptr) return index;
    error = find_error::unreadable_image;
    return std::nullopt;
  }
  // Skips letters named by a mapping, working or not, and letters given to images earlier.
  std::size_t free = 0;
  while (free < drive_count && (held_[free] || images_[free])) ++free;
  if (free == drive_count) {
    if (report_) report_(shown + ": no drive letter is free for it");
    error = find_error::unreadable_image;
    return std::nullopt;
  }
  opened<dos_drive> opened_drive = open();
  if (!opened_drive.value && opened_drive.unrecognized) {
    // No disk image at all, but a file as any other: the path leads through it to nothing.
    error = find_error::path_not_found;
    return std::nullopt;
  }
  // Recorded even when the opening failed, so the same image is neither opened nor reported again;
  // the price is a letter spent on it.
  images_[free] = image;
  drives_[free] = std::move(opened_drive.value);
  if (!drives_[free]) {
    unreadable_images_[free] = true;
    if (report_) report_(shown + ": " + opened_drive.problem);
    error = find_error::unreadable_image;
    return std::nullopt;
  }
  return free;
}

// Const to its callers, yet the first call for a letter settles it: it says the mapping's problem
// or opens the image. Null for an index outside 0 to 25 and for a letter without a drive.
dos_drive* drive_table::drive(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  if (!mapping_problems_[at].empty()) {
    if (report_) report_(mapping_problems_[at]);
    // Cleared whether or not there is a sink, so the text is handled once; explained_ remembers
    // that there was one.
    mapping_problems_[at].clear();
    explained_[at] = true;
  }
  if (pending_images_[at]) {
    const pending_image image = std::move(*pending_images_[at]);
    // Dropped before the opening, so a failed image is not tried again on later calls.
    pending_images_[at].reset();
    opened<dos_drive> image_drive = open_image_
                                        ? open_image_(image.name.path, image.name.part)
                                        : opened<dos_drive>{nullptr, "no images are read here"};
    drives_[at] = std::move(image_drive.value);
    unreadable_images_[at] = !drives_[at];
    if (!drives_[at] && report_) report_(image.named + ": " + image_drive.problem);
  }
  return drives_[at].get();
}

bool drive_table::unreadable(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return false;
  drive(index);  // an image not yet opened is tried now
  return unreadable_images_[static_cast<std::size_t>(index)];
}

int drive_table::code_page(int index) const {
  // Tells the problems of all drives at once, whichever index is asked for, even one out of range,
  // and then forgets them.
  if (report_) {
    for (const std::string& problem : code_page_problems_) report_(problem);
  }
  code_page_problems_.clear();
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return default_code_page;
  return code_pages_[static_cast<std::size_t>(index)];
}

bool drive_table::explained(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return false;
  drive(index);  // a mapping's problem is said the first time its drive is used
  return explained_[static_cast<std::size_t>(index)];
}

std::span<const std::string> drive_table::current_folders(int index) {
  // current_ needs no range check: it is C: or an index that holding_drive returned. The pointer
  // is null when the current drive is no host folder, for instance when C: maps an image.
  host_drive* const current = host_drives_[static_cast<std::size_t>(current_)];
  if (index != current_ || current == nullptr) return {};
  // Worked out once and kept; the span returned views this member, so it is valid only while the
  // table lives.
  if (!current_short_folders_) current_short_folders_ = current->short_path(current_host_folders_);
  return *current_short_folders_;
}

}  // namespace vux
