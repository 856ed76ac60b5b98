// libFuzzer entry over what VUX hands the container libraries: any bytes as an image file
// (a VMDK names its extents, which are looked for beside it), opened as a drive is, its
// partitions read and its volume's folders walked through the library.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "disk/images/disk_drive.h"
#include "disk/images/disk_image.h"
#include "disk/partitions/partition_table.h"
#include "walk_drive.h"

namespace {

constexpr std::string_view folder_prefix = "vux-container-fuzz-";

// The folders that processes which are gone left behind (one that crashed runs no clean-up).
void remove_left_behind(const std::filesystem::path& base) {
  std::error_code ignored;
  for (const auto& item : std::filesystem::directory_iterator(base, ignored)) {
    const std::string name = item.path().filename().string();
    if (!name.starts_with(folder_prefix)) continue;
    const long pid = std::strtol(name.c_str() + folder_prefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::filesystem::remove_all(item.path(), ignored);
    }
  }
}

// A folder of this process's own, removed when it ends. The file is named as the seeds'
// VMDK descriptors name their extents.
class image_folder {
 public:
  image_folder() {
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    remove_left_behind(base);
    folder_ = base / (std::string(folder_prefix) + std::to_string(::getpid()));
    std::filesystem::create_directory(folder_);
    path_ = (folder_ / "disk.vmdk").string();
  }
  ~image_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  image_folder(const image_folder&) = delete;
  image_folder& operator=(const image_folder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

const std::string& image_path() {
  static const image_folder folder;
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(image_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<vux::byte_source> file = vux::open_file_source(image_path());
  if (!file) return 0;
  vux::opened<vux::byte_source> disk = vux::open_disk(std::move(file), image_path());
  if (!disk.value) return 0;
  vux::read_partitions(*disk.value);
  vux::opened<vux::dos_drive> drive = vux::open_disk_drive(std::move(disk.value), std::nullopt);
  if (drive.value) vux::fuzzing::walk_drive(*drive.value);
  return 0;
}
