#include "platform/host/drive_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/host_drive.h"

namespace vux {
namespace {

constexpr std::size_t drive_count = 26;

struct made_drive {
  std::unique_ptr<dos_drive> drive;
  host_drive* host = nullptr;
  std::optional<std::string> image;  // an image to open when first used
  image_part part;
};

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

made_drive make_drive(const std::string& value) {
  const std::optional<std::string> path = resolved_path(value);
  struct stat st;
  if (!path || ::stat(path->c_str(), &st) != 0) {
    // "disk.img@5" is partition 5 of disk.img, "cd.iso@boot" the boot image of cd.iso,
    // unless a file has the whole name.
    const std::optional<image_name> split = split_image_part(value);
    if (!split) return {};
    const std::optional<std::string> disk = resolved_path(split->path);
    if (!disk || !is_image_file(*disk)) return {};
    return {nullptr, nullptr, *disk, split->part};
  }
  if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return {nullptr, nullptr, *path, {}};
  if (!S_ISDIR(st.st_mode)) return {};
  std::unique_ptr<host_drive> host = host_drive::open(*path);
  host_drive* raw = host.get();
  return {std::move(host), raw, std::nullopt, {}};
}

// The host folders of `path` below `root`, or nothing when `root` does not hold it.
std::optional<std::vector<std::string>> folders_below(const std::string& root,
                                                      const std::string& path) {
  std::string_view rest = path;
  if (root != "/") {
    if (!rest.starts_with(root)) return std::nullopt;
    rest.remove_prefix(root.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
  } else if (!rest.starts_with('/')) {
    return std::nullopt;
  }
  std::vector<std::string> folders;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    if (!name.empty()) folders.emplace_back(name);
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
  }
  return folders;
}

}  // namespace

drive_settings read_drive_settings() {
  drive_settings settings;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("VUX_DRIVE_") + letter;
    if (const char* value = std::getenv(name.c_str())) settings.mappings[letter] = value;
  }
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
                         problem_sink report)
    : open_image_(std::move(open_image)),
      report_(std::move(report)),
      current_dir_(settings.current_dir) {
  for (std::size_t index = 0; index < drive_count; ++index) {
    const char letter = static_cast<char>('A' + index);
    const auto mapped = settings.mappings.find(letter);
    const std::string value =
        mapped != settings.mappings.end() ? mapped->second : (letter == 'C' ? "/" : "");
    if (value.empty()) continue;
    made_drive made = make_drive(value);
    drives_[index] = std::move(made.drive);
    host_drives_[index] = made.host;
    if (made.image) pending_images_[index] = pending_image{*made.image, made.part};
  }
  const std::string cwd = resolved_path(settings.current_dir).value_or(settings.current_dir);
  if (const auto index = holding_drive(cwd, current_host_folders_)) {
    current_ = static_cast<int>(*index);
  }
}

std::optional<std::size_t> drive_table::holding_drive(const std::string& path,
                                                      std::vector<std::string>& folders) const {
  std::optional<std::size_t> holder;
  std::size_t longest = 0;
  for (std::size_t index = 0; index < drive_count; ++index) {
    if (host_drives_[index] == nullptr) continue;
    const std::string& root = host_drives_[index]->root();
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

host_kind drive_table::host_path_kind(std::string_view host_path) {
  const std::string path = absolute_host_path(host_path);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? host_kind::folder : host_kind::other;
  }
  // A link that leads nowhere is still there.
  return ::lstat(path.c_str(), &st) == 0 ? host_kind::other : host_kind::missing;
}

host_folder_place drive_table::dos_folder_of(std::string_view host_folder) {
  host_folder_place place;
  errno = 0;
  const std::optional<std::string> path = resolved_path(absolute_host_path(host_folder));
  if (!path) {
    // A folder on the way that may not be entered hides what lies below it.
    if (errno == EACCES) place.error = find_error::access_denied;
    return place;
  }
  struct stat st;
  if (::stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return place;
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

dos_drive* drive_table::drive(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  if (pending_images_[at]) {
    const pending_image image = std::move(*pending_images_[at]);
    pending_images_[at].reset();
    opened<dos_drive> image_drive = open_image_
                                        ? open_image_(image.path, image.part)
                                        : opened<dos_drive>{nullptr, "no images are read here"};
    drives_[at] = std::move(image_drive.value);
    unreadable_images_[at] = !drives_[at];
    if (!drives_[at] && report_) {
      const std::string where = image.path + image_part_suffix(image.part);
      report_(std::string{static_cast<char>('A' + index), ':', ' '} + where + ": " +
              image_drive.problem);
    }
  }
  return drives_[at].get();
}

bool drive_table::unreadable(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drive_count) return false;
  drive(index);  // an image not yet opened is tried now
  return unreadable_images_[static_cast<std::size_t>(index)];
}

std::span<const std::string> drive_table::current_folders(int index) {
  host_drive* const current = host_drives_[static_cast<std::size_t>(current_)];
  if (index != current_ || current == nullptr) return {};
  if (!current_short_folders_) current_short_folders_ = current->short_path(current_host_folders_);
  return *current_short_folders_;
}

}  // namespace vux
