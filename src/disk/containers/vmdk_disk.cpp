#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBVMDK

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "disk/containers/bfio_handle.h"
#include "disk/loader/vmdk_library.h"
#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::size_t max_descriptor_bytes = 65536;
constexpr int max_extents = 1024;  // a 2 TB disk in extents of 2 GB

const std::string cannot_be_read = "a VMDK image that cannot be read";
const std::string damaged = "a damaged or unsupported VMDK image, or one whose extents are missing";
const std::string outside = "a VMDK descriptor that names a file outside its folder";

bool is_bare_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

bool is_sparse_extent(const byte_source& file) {
  std::array<std::uint8_t, 4> magic{};
  return file.read(0, magic) && std::equal(magic.begin(), magic.end(), "KDMV");
}

// The start of the descriptor's text: the file itself, or the one a sparse extent embeds;
// nothing when it cannot be read.
std::optional<std::string> descriptor_of(const byte_source& file) {
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), max_descriptor_bytes)));
  if (!file.read(0, head)) return std::nullopt;
  if (head.size() >= 44 && is_sparse_extent(file)) {
    const std::uint64_t sector = read_le64(head, 28);
    // Bounded before it is multiplied, so that no size wraps.
    const std::uint64_t sectors =
        std::min<std::uint64_t>(read_le64(head, 36), max_descriptor_bytes / 512);
    if (sector == 0 || sectors == 0 || sector > file.size() / 512) return std::nullopt;
    std::vector<std::uint8_t> text(static_cast<std::size_t>(
        std::min<std::uint64_t>(sectors * 512, file.size() - sector * 512)));
    if (!file.read(sector * 512, text)) return std::nullopt;
    return std::string(text.begin(), text.end());
  }
  return std::string(head.begin(), head.end());
}

// True when every extent that the start of the descriptor names is a bare file name. This
// first look only words the refusal of a descriptor that the library would refuse as well:
// every name libvmdk parses, past the first 64 KB too, is checked before any is opened.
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
    if (!is_bare_name(line.substr(open + 1, close - open - 1))) return false;
  }
  return true;
}

// The library's handle with the pool of the extents it reads; the pool owns their handles.
struct vmdk_image {
  explicit vmdk_image(const vmdk_library& library) : lib(library) {}
  vmdk_image(const vmdk_image&) = delete;
  vmdk_image& operator=(const vmdk_image&) = delete;
  ~vmdk_image() {
    if (handle != nullptr) {
      lib.handle_close(handle, nullptr);
      lib.handle_free(&handle, nullptr);
    }
    if (extents != nullptr) lib.pool_free(&extents, nullptr);
  }

  const vmdk_library& lib;
  libvmdk_handle_t* handle = nullptr;
  libbfio_pool_t* extents = nullptr;
};

// The file that extent `index` names, as libvmdk has parsed it; empty for one that names
// none (a ZERO extent). Nothing when the name cannot be had.
std::optional<std::string> extent_file(const vmdk_library& lib, libvmdk_handle_t* handle,
                                       int index) {
  libvmdk_extent_descriptor_t* extent = nullptr;
  int type = 0;
  if (lib.handle_get_extent_descriptor(handle, index, &extent, nullptr) != 1 ||
      lib.extent_descriptor_get_type(extent, &type, nullptr) != 1) {
    return std::nullopt;
  }
  std::optional<std::string> name = std::string();
  std::size_t size = 0;
  if (type != LIBVMDK_EXTENT_TYPE_ZERO) {
    std::vector<std::uint8_t> text;
    if (lib.extent_descriptor_get_utf8_filename_size(extent, &size, nullptr) == 1 && size > 0 &&
        size <= 65536) {
      text.resize(size);
    }
    if (text.empty() ||
        lib.extent_descriptor_get_utf8_filename(extent, text.data(), text.size(), nullptr) != 1) {
      name.reset();
    } else {
      name = std::string(reinterpret_cast<const char*>(text.data()));
    }
  }
  lib.extent_descriptor_free(&extent, nullptr);
  return name;
}

// Hands the library the extents its descriptor names, each opened once, beside `path`:
// the problem, or nothing when all are there.
std::optional<std::string> add_extents(vmdk_image& image, std::shared_ptr<const byte_source> file,
                                       const std::string& path) {
  const vmdk_library& lib = image.lib;
  int count = 0;
  if (lib.handle_get_number_of_extents(image.handle, &count, nullptr) != 1 || count < 1 ||
      count > max_extents || lib.pool_initialize(&image.extents, count, 0, nullptr) != 1) {
    return damaged;
  }
  std::map<std::string, std::shared_ptr<const byte_source>> files{{base_name_of(path), file}};
  const std::string folder = folder_of(path);
  // A sparse extent that embeds the descriptor of its one extent is that extent, whatever
  // name the descriptor gives (the name it had when it was made), as qemu reads it.
  const bool is_itself = count == 1 && is_sparse_extent(*file);
  for (int index = 0; index < count; ++index) {
    const std::optional<std::string> name = extent_file(image.lib, image.handle, index);
    if (!name) return damaged;
    if (name->empty()) continue;
    if (!is_bare_name(*name)) return outside;
    std::shared_ptr<const byte_source>& source = is_itself ? file : files[*name];
    if (!source) source = open_file_source(folder + "/" + *name);
    if (!source) return damaged;
    bfio_handle handle = bfio_handle_of(lib.bfio, source);
    if (!handle || lib.pool_set_handle(image.extents, index, handle.get(), LIBBFIO_ACCESS_FLAG_READ,
                                       nullptr) != 1) {
      return damaged;
    }
    handle.release();  // the pool's now
  }
  libvmdk_error_t* error = nullptr;
  if (lib.handle_open_extent_data_files_file_io_pool(image.handle, image.extents, &error) != 1) {
    lib.error_free(&error);
    return damaged;
  }
  return std::nullopt;
}

}  // namespace

opened<byte_source> open_vmdk_disk(std::unique_ptr<byte_source> file, const std::string& path) {
  const vmdk_library* const library = vmdk_functions();
  if (library == nullptr) return {nullptr, not_installed_problem("VMDK", "libvmdk.so.1")};
  const vmdk_library& lib = *library;
  const std::shared_ptr<const byte_source> bytes = std::move(file);
  if (const std::optional<std::string> text = descriptor_of(*bytes);
      text && !extents_stay_beside(*text)) {
    return {nullptr, outside};
  }
  auto image = std::make_shared<vmdk_image>(lib);
  libvmdk_error_t* error = nullptr;
  if (lib.handle_initialize(&image->handle, &error) != 1) {
    lib.error_free(&error);
    image->handle = nullptr;
    return {nullptr, cannot_be_read};
  }
  {
    const bfio_handle descriptor = bfio_handle_of(lib.bfio, bytes);
    if (!descriptor || lib.handle_open_file_io_handle(image->handle, descriptor.get(),
                                                      lib.get_access_flags_read(), &error) != 1) {
      lib.error_free(&error);
      return {nullptr, damaged};
    }
  }
  if (std::optional<std::string> problem = add_extents(*image, bytes, path)) {
    return {nullptr, std::move(*problem)};
  }
  std::uint32_t parent = 0xFFFFFFFF;
  if (lib.handle_get_parent_content_identifier(image->handle, &parent, nullptr) == 1 &&
      parent != 0xFFFFFFFF) {
    return {nullptr, "a differencing VMDK image, which vux does not read"};
  }
  std::uint64_t size = 0;
  if (lib.handle_get_media_size(image->handle, &size, nullptr) != 1) size = 0;
  libvmdk_handle_t* const read_from = image->handle;
  return library_disk(
      "VMDK", size,
      [library, read_from](std::uint8_t* out, std::size_t count,
                           std::uint64_t offset) -> std::int64_t {
        return library->handle_read_buffer_at_offset(read_from, out, count,
                                                     static_cast<off64_t>(offset), nullptr);
      },
      [image]() mutable { image.reset(); });
}

}  // namespace vux

#else

namespace vux {

opened<byte_source> open_vmdk_disk(std::unique_ptr<byte_source>, const std::string&) {
  return {nullptr, not_built_problem("VMDK", "libvmdk")};
}

}  // namespace vux

#endif
