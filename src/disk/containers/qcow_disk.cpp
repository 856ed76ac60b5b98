#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBQCOW

#include <libqcow.h>

#include <array>
#include <optional>
#include <vector>

#include "disk/containers/qcow_check.h"
#include "disk/source/byte_source.h"

namespace vux {
namespace {

constexpr int max_backing_files = 16;
constexpr std::uint32_t max_backing_name = 1023;  // the format's own limit

std::uint64_t read_be(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The name the header gives for the backing file, or nothing; empty when there is none.
std::optional<std::string> backing_name(const std::string& path) {
  const std::unique_ptr<byte_source> file = open_file_source(path);
  std::array<std::uint8_t, 20> header{};
  if (!file || !file->read(0, header)) return std::nullopt;
  const std::uint64_t offset = read_be(header, 8, 8);
  const auto size = static_cast<std::uint32_t>(read_be(header, 16, 4));
  if (offset == 0) return std::string();
  if (size == 0 || size > max_backing_name) return std::nullopt;
  std::vector<std::uint8_t> name(size);
  if (!file->read(offset, name)) return std::nullopt;
  return base_name_of(std::string(name.begin(), name.end()));
}

void close_file(libqcow_file_t*& file) {
  if (file == nullptr) return;
  libqcow_file_close(file, nullptr);
  libqcow_file_free(&file, nullptr);
}

libqcow_file_t* open_file(const std::string& path, std::string& problem) {
  const std::unique_ptr<byte_source> bytes = open_file_source(path);
  if (!bytes) return nullptr;
  if (std::optional<std::string> damage = qcow_damage(*bytes)) {
    problem = std::move(*damage);
    return nullptr;
  }
  libqcow_file_t* file = nullptr;
  libqcow_error_t* error = nullptr;
  if (libqcow_file_initialize(&file, &error) != 1) {
    libqcow_error_free(&error);
    return nullptr;
  }
  if (libqcow_file_open(file, path.c_str(), libqcow_get_access_flags_read(), &error) != 1) {
    libqcow_error_free(&error);
    libqcow_file_free(&file, nullptr);
    return nullptr;
  }
  std::uint32_t method = LIBQCOW_ENCRYPTION_METHOD_NONE;
  if (libqcow_file_get_encryption_method(file, &method, nullptr) != 1 ||
      method != LIBQCOW_ENCRYPTION_METHOD_NONE) {
    close_file(file);
  }
  return file;
}

}  // namespace

disk_bytes open_qcow_disk(const std::string& path) {
  auto chain = std::make_shared<std::vector<libqcow_file_t*>>();
  const auto close_chain = [chain] {
    for (libqcow_file_t*& file : *chain) close_file(file);
  };
  std::string problem = "a damaged, encrypted or unsupported QCOW image";
  libqcow_file_t* file = open_file(path, problem);
  if (file == nullptr) return {nullptr, problem};
  chain->push_back(file);
  const std::string folder = folder_of(path);
  std::string at = path;
  for (;;) {
    const std::optional<std::string> name = backing_name(at);
    if (name && name->empty()) break;
    if (!name || chain->size() > max_backing_files) {
      close_chain();
      return {nullptr, "a QCOW image whose backing file cannot be named"};
    }
    at = folder + "/" + *name;
    std::string ignored;
    libqcow_file_t* parent = open_file(at, ignored);
    if (parent == nullptr || libqcow_file_set_parent_file(chain->back(), parent, nullptr) != 1) {
      close_file(parent);
      close_chain();
      return {nullptr, "a QCOW image whose backing file " + *name + " is not beside it"};
    }
    chain->push_back(parent);
  }
  std::uint64_t size = 0;
  if (libqcow_file_get_media_size(file, &size, nullptr) != 1) size = 0;
  return library_disk(
      "QCOW", size,
      [file](std::uint8_t* out, std::size_t bytes, std::uint64_t offset) -> std::int64_t {
        return libqcow_file_read_buffer_at_offset(file, out, bytes, static_cast<off64_t>(offset),
                                                  nullptr);
      },
      close_chain);
}

}  // namespace vux

#else

namespace vux {

disk_bytes open_qcow_disk(const std::string&) {
  return {nullptr, not_built_problem("QCOW", "libqcow")};
}

}  // namespace vux

#endif
