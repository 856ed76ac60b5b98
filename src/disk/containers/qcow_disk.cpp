#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBQCOW

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "disk/containers/bfio_handle.h"
#include "disk/containers/qcow_chain.h"
#include "disk/containers/qcow_check.h"
#include "disk/loader/qcow_library.h"

namespace vux {
namespace {

constexpr std::size_t max_backing_files = 16;

// One image, opened by the library over the handle it reads the image through, with the
// stand-in it is given as its parent when it names a backing file.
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
  std::unique_ptr<qcow_image> parent;  // let go of after the file
};

std::unique_ptr<qcow_image> open_library_file(const qcow_library& lib,
                                              std::shared_ptr<const byte_source> bytes) {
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
  return image;
}

// The disk of the image whose bytes are `bytes` as libqcow reads it, opened once qcow_damage
// has found nothing wrong with them; nothing when it cannot be read, and why in `problem`.
// Of an image that names a backing file, only the clusters it holds itself may be read.
std::shared_ptr<const byte_source> open_image(const qcow_library& lib,
                                              std::shared_ptr<const byte_source> bytes,
                                              std::string& problem) {
  problem = "a damaged, encrypted or unsupported QCOW image";
  if (std::optional<std::string> damage = qcow_damage(*bytes)) {
    problem = std::move(*damage);
    return nullptr;
  }
  const bool backed = qcow_backing_of(*bytes).state != qcow_backing::kind::none;
  std::shared_ptr<qcow_image> image = open_library_file(lib, bytes);
  std::uint32_t method = LIBQCOW_ENCRYPTION_METHOD_NONE;
  std::uint64_t size = 0;
  if (!image || lib.file_get_encryption_method(image->file, &method, nullptr) != 1 ||
      method != LIBQCOW_ENCRYPTION_METHOD_NONE ||
      lib.file_get_media_size(image->file, &size, nullptr) != 1) {
    return nullptr;
  }
  if (backed) {
    // libqcow reads no image that names a backing file without a parent, though the chain
    // never asks it for a cluster the image does not hold.
    image->parent = open_library_file(lib, qcow_stand_in(size));
    if (!image->parent ||
        lib.file_set_parent_file(image->file, image->parent->file, nullptr) != 1) {
      return nullptr;
    }
  }
  libqcow_file_t* const read_from = image->file;
  opened<byte_source> disk = library_disk(
      "QCOW", size,
      [&lib, read_from](std::uint8_t* out, std::size_t count,
                        std::uint64_t offset) -> std::int64_t {
        return lib.file_read_buffer_at_offset(read_from, out, count, static_cast<off64_t>(offset),
                                              nullptr);
      },
      [image]() mutable { image.reset(); });
  if (!disk.value) problem = std::move(disk.problem);
  return std::move(disk.value);
}

bool is_qcow(const byte_source& file) {
  std::array<std::uint8_t, 4> magic{};
  return file.read(0, magic) && magic == std::array<std::uint8_t, 4>{'Q', 'F', 'I', 0xFB};
}

// The layer of the backing file `backing` names beside the image in `folder`, or why not.
std::optional<qcow_layer> open_backing(const qcow_library& lib, const qcow_backing& backing,
                                       const std::string& folder, std::string& problem) {
  const std::string whose = "a QCOW image whose backing file " + backing.name;
  std::shared_ptr<const byte_source> file = open_file_source(folder + "/" + backing.name);
  if (!file) {
    problem = whose + " is not beside it";
    return std::nullopt;
  }
  // Without a recorded format qemu tells a QCOW2 file by its signature, and reads any
  // other as raw.
  const bool raw = backing.format == "raw" || (backing.format.empty() && !is_qcow(*file));
  if (raw) return qcow_layer{nullptr, std::move(file)};
  if (!backing.format.empty() && backing.format != "qcow2") {
    problem = whose + " is of the format " + backing.format + ", which vux does not read";
    return std::nullopt;
  }
  if (!is_qcow(*file)) {
    problem = whose + " is no QCOW image";
    return std::nullopt;
  }
  std::string why;
  std::shared_ptr<const byte_source> data = open_image(lib, file, why);
  if (!data) {
    problem = whose + " cannot be read: " + why;
    return std::nullopt;
  }
  return qcow_layer{std::move(file), std::move(data)};
}

}  // namespace

opened<byte_source> open_qcow_disk(std::unique_ptr<byte_source> file, const std::string& path) {
  const qcow_library* const library = qcow_functions();
  if (library == nullptr) return {nullptr, not_installed_problem("QCOW", "libqcow.so.1")};
  const qcow_library& lib = *library;
  std::string problem;
  std::shared_ptr<const byte_source> bytes = std::move(file);
  std::shared_ptr<const byte_source> top = open_image(lib, bytes, problem);
  if (!top) return {nullptr, problem};
  // The chain from the image itself to its last backing file; each image reads only the
  // clusters it holds, and the chain decides where each cluster comes from.
  std::vector<qcow_layer> chain{{bytes, std::move(top)}};
  std::vector<std::string> names{base_name_of(path)};
  const std::string folder = folder_of(path);
  for (;;) {
    const qcow_backing backing = qcow_backing_of(*chain.back().tables);
    if (backing.state == qcow_backing::kind::none) break;
    if (backing.state == qcow_backing::kind::unreadable) {
      return {nullptr, "a QCOW image whose backing file cannot be named"};
    }
    if (backing.name.empty()) {
      return {nullptr, "a QCOW image whose backing file " + backing.recorded + " names no file"};
    }
    if (std::find(names.begin(), names.end(), backing.name) != names.end()) {
      return {nullptr, "a QCOW image whose backing files lead back to " + backing.name};
    }
    if (chain.size() > max_backing_files) {
      return {nullptr, "a QCOW image with more than " + std::to_string(max_backing_files) +
                           " backing files"};
    }
    std::optional<qcow_layer> layer = open_backing(lib, backing, folder, problem);
    if (!layer) return {nullptr, problem};
    names.push_back(backing.name);
    const bool raw = !layer->tables;
    chain.push_back(std::move(*layer));
    if (raw) break;  // a raw file has no backing file of its own
  }
  std::unique_ptr<byte_source> disk = qcow_chain_disk(std::move(chain));
  if (!disk) return {nullptr, "a damaged QCOW image"};
  return {std::move(disk), {}};
}

}  // namespace vux

#else

namespace vux {

opened<byte_source> open_qcow_disk(std::unique_ptr<byte_source>, const std::string&) {
  return {nullptr, not_built_problem("QCOW", "libqcow")};
}

}  // namespace vux

#endif
