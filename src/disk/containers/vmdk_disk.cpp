#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBVMDK

#include <libvmdk.h>

#include <algorithm>
#include <vector>

#include "disk/source/byte_order.h"
#include "disk/source/byte_source.h"

namespace vux {
namespace {

constexpr std::size_t max_descriptor_bytes = 65536;

// The text of the descriptor: the file itself, or the one a sparse extent embeds.
std::string descriptor_of(const byte_source& file) {
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), max_descriptor_bytes)));
  if (!file.read(0, head)) return {};
  if (head.size() >= 44 && std::equal(head.begin(), head.begin() + 4, "KDMV")) {
    const std::uint64_t sector = read_le64(head, 28);
    const std::uint64_t sectors = read_le64(head, 36);
    if (sector == 0 || sectors == 0 || sector > file.size() / 512) return {};
    std::vector<std::uint8_t> text(static_cast<std::size_t>(std::min<std::uint64_t>(
        {sectors * 512, max_descriptor_bytes, file.size() - sector * 512})));
    if (!file.read(sector * 512, text)) return {};
    return {text.begin(), text.end()};
  }
  return {head.begin(), head.end()};
}

// True when every extent the descriptor names is a bare file name, so that the library
// opens nothing but files beside the descriptor.
bool extents_stay_beside(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with("RW ") && !line.starts_with("RDONLY ") &&
        !line.starts_with("NOACCESS ")) {
      continue;
    }
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) continue;  // a ZERO extent names no file
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view name = line.substr(open + 1, close - open - 1);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

void close_handle(libvmdk_handle_t*& handle) {
  if (handle == nullptr) return;
  libvmdk_handle_close(handle, nullptr);
  libvmdk_handle_free(&handle, nullptr);
}

}  // namespace

disk_bytes open_vmdk_disk(const std::string& path) {
  const std::unique_ptr<byte_source> file = open_file_source(path);
  if (!file) return {nullptr, "a VMDK image that cannot be read"};
  if (!extents_stay_beside(descriptor_of(*file))) {
    return {nullptr, "a VMDK descriptor that names a file outside its folder"};
  }
  libvmdk_handle_t* handle = nullptr;
  libvmdk_error_t* error = nullptr;
  if (libvmdk_handle_initialize(&handle, &error) != 1) {
    libvmdk_error_free(&error);
    return {nullptr, "a VMDK image that cannot be read"};
  }
  const std::string folder = folder_of(path);
  std::uint32_t parent = 0xFFFFFFFF;
  if (libvmdk_handle_open(handle, path.c_str(), libvmdk_get_access_flags_read(), &error) != 1 ||
      libvmdk_handle_set_extent_data_files_path(handle, folder.c_str(), folder.size(), &error) !=
          1 ||
      libvmdk_handle_open_extent_data_files(handle, &error) != 1) {
    libvmdk_error_free(&error);
    close_handle(handle);
    return {nullptr, "a damaged or unsupported VMDK image, or one whose extents are missing"};
  }
  if (libvmdk_handle_get_parent_content_identifier(handle, &parent, nullptr) == 1 &&
      parent != 0xFFFFFFFF) {
    close_handle(handle);
    return {nullptr, "a differencing VMDK image, which vux does not read"};
  }
  std::uint64_t size = 0;
  if (libvmdk_handle_get_media_size(handle, &size, nullptr) != 1) size = 0;
  auto owned = std::make_shared<libvmdk_handle_t*>(handle);
  return library_disk(
      "VMDK", size,
      [handle](std::uint8_t* out, std::size_t bytes, std::uint64_t offset) -> std::int64_t {
        return libvmdk_handle_read_buffer_at_offset(handle, out, bytes,
                                                    static_cast<off64_t>(offset), nullptr);
      },
      [owned] { close_handle(*owned); });
}

}  // namespace vux

#else

namespace vux {

disk_bytes open_vmdk_disk(const std::string&) {
  return {nullptr, not_built_problem("VMDK", "libvmdk")};
}

}  // namespace vux

#endif
