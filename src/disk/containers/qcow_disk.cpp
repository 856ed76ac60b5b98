#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBQCOW

#include <array>
#include <optional>
#include <vector>

#include "disk/containers/bfio_handle.h"
#include "disk/containers/qcow_check.h"
#include "disk/loader/qcow_library.h"
#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::size_t max_backing_files = 16;
constexpr std::uint32_t max_backing_name = 1023;  // the format's own limit

// The name the header gives for the backing file, or nothing; empty when there is none.
std::optional<std::string> backing_name(const byte_source& file) {
  std::array<std::uint8_t, 20> header{};
  if (!file.read(0, header)) return std::nullopt;
  const std::uint64_t offset = read_be64(header, 8);
  const std::uint32_t size = read_be32(header, 16);
  if (offset == 0) return std::string();
  if (size == 0 || size > max_backing_name) return std::nullopt;
  std::vector<std::uint8_t> name(size);
  if (!file.read(offset, name)) return std::nullopt;
  return base_name_of(std::string(name.begin(), name.end()));
}

// One image of a chain: the library's file and the handle it reads the image through.
struct qcow_image {
  explicit qcow_image(const qcow_library& library) : lib(library) {}
  qcow_image(const qcow_image&) = delete;
  qcow_image& operator=(const qcow_image&) = delete;
  ~qcow_image() {
    if (file == nullptr) return;
    lib.file_close(file, nullptr);
    lib.file_free(&file, nullptr);
  }

  const qcow_library& lib;
  bfio_handle handle;
  libqcow_file_t* file = nullptr;
};

// The image whose bytes are `bytes`, opened once qcow_damage has found nothing wrong with
// them; nothing when it cannot be read, and why in `problem` when the check tells.
std::unique_ptr<qcow_image> open_image(const qcow_library& lib,
                                       std::shared_ptr<const byte_source> bytes,
                                       std::string& problem) {
  if (std::optional<std::string> damage = qcow_damage(*bytes)) {
    problem = std::move(*damage);
    return nullptr;
  }
  auto image = std::make_unique<qcow_image>(lib);
  image->handle = bfio_handle_of(lib.bfio, std::move(bytes));
  libqcow_error_t* error = nullptr;
  if (!image->handle || lib.file_initialize(&image->file, &error) != 1) {
    lib.error_free(&error);
    return nullptr;
  }
  if (lib.file_open_file_io_handle(image->file, image->handle.get(), lib.get_access_flags_read(),
                                   &error) != 1) {
    lib.error_free(&error);
    lib.file_free(&image->file, nullptr);
    return nullptr;
  }
  std::uint32_t method = LIBQCOW_ENCRYPTION_METHOD_NONE;
  if (lib.file_get_encryption_method(image->file, &method, nullptr) != 1 ||
      method != LIBQCOW_ENCRYPTION_METHOD_NONE) {
    return nullptr;
  }
  return image;
}

}  // namespace

opened<byte_source> open_qcow_disk(std::unique_ptr<byte_source> file, const std::string& path) {
  const qcow_library* const library = qcow_functions();
  if (library == nullptr) return {nullptr, not_installed_problem("QCOW", "libqcow.so.1")};
  const qcow_library& lib = *library;
  // The chain from the image itself to its last backing file, closed in that order.
  auto chain = std::make_shared<std::vector<std::unique_ptr<qcow_image>>>();
  const auto close_chain = [chain] {
    for (std::unique_ptr<qcow_image>& image : *chain) image.reset();
  };
  std::string problem = "a damaged, encrypted or unsupported QCOW image";
  std::shared_ptr<const byte_source> bytes = std::move(file);
  std::unique_ptr<qcow_image> top = open_image(lib, bytes, problem);
  if (!top) return {nullptr, problem};
  libqcow_file_t* const read_from = top->file;
  chain->push_back(std::move(top));
  const std::string folder = folder_of(path);
  for (;;) {
    const std::optional<std::string> name = backing_name(*bytes);
    if (name && name->empty()) break;
    if (!name || chain->size() > max_backing_files) {
      close_chain();
      return {nullptr, "a QCOW image whose backing file cannot be named"};
    }
    bytes = open_file_source(folder + "/" + *name);
    std::string ignored;
    std::unique_ptr<qcow_image> parent = bytes ? open_image(lib, bytes, ignored) : nullptr;
    if (!parent || lib.file_set_parent_file(chain->back()->file, parent->file, nullptr) != 1) {
      parent.reset();
      close_chain();
      return {nullptr, "a QCOW image whose backing file " + *name + " is not beside it"};
    }
    chain->push_back(std::move(parent));
  }
  std::uint64_t size = 0;
  if (lib.file_get_media_size(read_from, &size, nullptr) != 1) size = 0;
  return library_disk(
      "QCOW", size,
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

opened<byte_source> open_qcow_disk(std::unique_ptr<byte_source>, const std::string&) {
  return {nullptr, not_built_problem("QCOW", "libqcow")};
}

}  // namespace vux

#endif
