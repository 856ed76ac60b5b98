/*
 * Opens an image through libvhdi and, as long as the newest image in the chain is a differencing
 * one, opens the parent it names from the same folder, compares identifiers and links the two. The
 * finished disk reads through the first image alone, and the library reaches the ancestors through
 * those links. The chain is shared with the closing callback given to library_disk, so the images
 * live until that callback closes them. An error on the way closes what was opened and returns a
 * message instead of a disk.
 */
#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBVHDI

#include <array>
#include <optional>
#include <vector>

#include "disk/containers/bfio_handle.h"
#include "disk/containers/vhdx_check.h"
#include "disk/loader/vhdi_library.h"

namespace vux {
namespace {

// Counts parents only, not the image itself: a chain of 17 images is accepted if the last is not
// differencing. As the chain grows on each pass, this limit also ends one whose parents lead back
// to each other.
constexpr std::size_t max_parents = 16;

// One image of a chain: the library's file and the handle it reads the image through.
struct vhdi_image {
  explicit vhdi_image(const vhdi_library& library) : lib(library) {}
  vhdi_image(const vhdi_image&) = delete;
  vhdi_image& operator=(const vhdi_image&) = delete;
  // The body runs before the members are destroyed, so the library's file is closed and freed
  // while the handle it reads through still exists.
  ~vhdi_image() {
    if (file == nullptr) return;
    lib.file_close(file, nullptr);
    lib.file_free(&file, nullptr);
  }

  const vhdi_library& lib;
  bfio_handle handle;
  libvhdi_file_t* file = nullptr;
};

std::unique_ptr<vhdi_image> open_image(const vhdi_library& lib,
                                       std::shared_ptr<const byte_source> bytes) {
  if (vhdx_damage(*bytes)) return nullptr;
  auto image = std::make_unique<vhdi_image>(lib);
  image->handle = bfio_handle_of(lib.bfio, std::move(bytes));
  libvhdi_error_t* error = nullptr;
  if (!image->handle || lib.file_initialize(&image->file, &error) != 1) {
    lib.error_free(&error);
    return nullptr;
  }
  if (lib.file_open_file_io_handle(image->file, image->handle.get(), lib.get_access_flags_read(),
                                   &error) != 1) {
    lib.error_free(&error);
    // Frees the file here and leaves the pointer null, so that the destructor does not try to
    // close a file that never opened.
    lib.file_free(&image->file, nullptr);
    return nullptr;
  }
  return image;
}

bool is_differencing(const vhdi_library& lib, libvhdi_file_t* file) {
  std::uint32_t type = 0;
  return lib.file_get_disk_type(file, &type, nullptr) == 1 &&
         type == LIBVHDI_DISK_TYPE_DIFFERENTIAL;
}

std::string parent_name(const vhdi_library& lib, libvhdi_file_t* file) {
  std::size_t size = 0;
  // The size comes from the image, so it is bounded before it sets an allocation. An empty result
  // stands for any failure here, and the caller reports it as a parent that cannot be named.
  if (lib.file_get_utf8_parent_filename_size(file, &size, nullptr) != 1 || size == 0 ||
      size > 65536) {
    return {};
  }
  std::vector<std::uint8_t> name(size);
  if (lib.file_get_utf8_parent_filename(file, name.data(), name.size(), nullptr) != 1) {
    return {};
  }
  return base_name_of(std::string(reinterpret_cast<const char*>(name.data())));
}

}  // namespace

opened<byte_source> open_vhdi_disk(std::unique_ptr<byte_source> file, const std::string& path) {
  const vhdi_library* const library = vhdi_functions();
  if (library == nullptr) return {nullptr, not_installed_problem("VHD", "libvhdi.so.1")};
  const vhdi_library& lib = *library;
  // The chain from the image itself to its first ancestor that is not a differencing one.
  auto chain = std::make_shared<std::vector<std::unique_ptr<vhdi_image>>>();
  // Closes from the front, so each child goes before the parent it was linked to; the vector's own
  // destructor promises no such order. Resetting leaves null entries, which makes a second call
  // harmless.
  const auto close_chain = [chain] {
    for (std::unique_ptr<vhdi_image>& image : *chain) image.reset();
  };
  // open_image makes this check too, but returns only null; asking first keeps the specific
  // message for the top image.
  if (std::optional<std::string> damage = vhdx_damage(*file)) return {nullptr, std::move(*damage)};
  std::unique_ptr<vhdi_image> top = open_image(lib, std::move(file));
  if (!top) return {nullptr, "a damaged or unsupported VHD image"};
  // Stays valid when the chain grows, because the vector moves its unique_ptrs and not the images
  // they own.
  libvhdi_file_t* const read_from = top->file;
  chain->push_back(std::move(top));
  const std::string folder = folder_of(path);
  while (is_differencing(lib, chain->back()->file)) {
    libvhdi_file_t* const child = chain->back()->file;
    const std::string name = parent_name(lib, child);
    if (chain->size() > max_parents) {
      close_chain();
      return {nullptr, "a differencing VHD image with more than " + std::to_string(max_parents) +
                           " parents"};
    }
    if (name.empty()) {
      close_chain();
      return {nullptr, "a differencing VHD image whose parent cannot be named"};
    }
    const std::string whose = "a differencing VHD image whose parent " + name;
    std::shared_ptr<const byte_source> bytes = open_file_source(folder + "/" + name);
    if (!bytes) {
      close_chain();
      return {nullptr, whose + " is not beside it"};
    }
    std::unique_ptr<vhdi_image> parent = open_image(lib, std::move(bytes));
    if (!parent) {
      close_chain();
      return {nullptr, whose + " is a damaged or unsupported VHD image"};
    }
    std::array<std::uint8_t, 16> wanted{}, found{};
    // A file with the right name may still be another image, so the identifier the child recorded
    // must equal the parent's own. Failing to read either one counts as a mismatch.
    if (lib.file_get_parent_identifier(child, wanted.data(), 16, nullptr) != 1 ||
        lib.file_get_identifier(parent->file, found.data(), 16, nullptr) != 1 || wanted != found) {
      // This parent is not in the chain yet, so close_chain would not reach it.
      parent.reset();
      close_chain();
      return {nullptr, whose + " is not the image it was made from (their identifiers differ)"};
    }
    if (lib.file_set_parent_file(child, parent->file, nullptr) != 1) {
      parent.reset();
      close_chain();
      return {nullptr, whose + " does not fit it"};
    }
    chain->push_back(std::move(parent));
  }
  std::uint64_t size = 0;
  if (lib.file_get_media_size(read_from, &size, nullptr) != 1) size = 0;
  return library_disk(
      "VHD", size,
      [library, read_from](std::uint8_t* out, std::size_t count,
                           std::uint64_t offset) -> std::int64_t {
        return library->file_read_buffer_at_offset(read_from, out, count,
                                                   static_cast<off64_t>(offset), nullptr);
      },
      close_chain);
}

}  // namespace vux

#else

namespace vux {

opened<byte_source> open_vhdi_disk(std::unique_ptr<byte_source>, const std::string&) {
  return {nullptr, not_built_problem("VHD", "libvhdi")};
}

}  // namespace vux

#endif
