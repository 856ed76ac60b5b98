#include "disk/containers/container_libraries.h"

#if VUX_HAVE_LIBVHDI

#include <libvhdi.h>

#include <array>
#include <vector>

namespace vux {
namespace {

constexpr int max_parents = 16;

void close_file(libvhdi_file_t*& file) {
  if (file == nullptr) return;
  libvhdi_file_close(file, nullptr);
  libvhdi_file_free(&file, nullptr);
}

libvhdi_file_t* open_file(const std::string& path) {
  libvhdi_file_t* file = nullptr;
  libvhdi_error_t* error = nullptr;
  if (libvhdi_file_initialize(&file, &error) != 1) {
    libvhdi_error_free(&error);
    return nullptr;
  }
  if (libvhdi_file_open(file, path.c_str(), libvhdi_get_access_flags_read(), &error) != 1) {
    libvhdi_error_free(&error);
    libvhdi_file_free(&file, nullptr);
    return nullptr;
  }
  return file;
}

bool is_differencing(libvhdi_file_t* file) {
  std::uint32_t type = 0;
  return libvhdi_file_get_disk_type(file, &type, nullptr) == 1 &&
         type == LIBVHDI_DISK_TYPE_DIFFERENTIAL;
}

std::string parent_name(libvhdi_file_t* file) {
  std::size_t size = 0;
  if (libvhdi_file_get_utf8_parent_filename_size(file, &size, nullptr) != 1 || size == 0 ||
      size > 65536) {
    return {};
  }
  std::vector<std::uint8_t> name(size);
  if (libvhdi_file_get_utf8_parent_filename(file, name.data(), name.size(), nullptr) != 1) {
    return {};
  }
  return base_name_of(std::string(reinterpret_cast<const char*>(name.data())));
}

}  // namespace

disk_bytes open_vhdi_disk(const std::string& path) {
  // The chain from the image itself to its first ancestor that is not a differencing one.
  auto chain = std::make_shared<std::vector<libvhdi_file_t*>>();
  const auto close_chain = [chain] {
    for (libvhdi_file_t*& file : *chain) close_file(file);
  };
  libvhdi_file_t* file = open_file(path);
  if (file == nullptr) return {nullptr, "a damaged or unsupported VHD image"};
  chain->push_back(file);
  const std::string folder = folder_of(path);
  while (is_differencing(chain->back())) {
    const std::string name = parent_name(chain->back());
    if (chain->size() > max_parents || name.empty()) {
      close_chain();
      return {nullptr, "a differencing VHD image whose parent cannot be named"};
    }
    libvhdi_file_t* parent = open_file(folder + "/" + name);
    std::array<std::uint8_t, 16> wanted{}, found{};
    if (parent == nullptr ||
        libvhdi_file_get_parent_identifier(chain->back(), wanted.data(), 16, nullptr) != 1 ||
        libvhdi_file_get_identifier(parent, found.data(), 16, nullptr) != 1 || wanted != found) {
      close_file(parent);
      close_chain();
      return {nullptr, "a differencing VHD image whose parent " + name + " is not beside it"};
    }
    if (libvhdi_file_set_parent_file(chain->back(), parent, nullptr) != 1) {
      close_file(parent);
      close_chain();
      return {nullptr, "a differencing VHD image whose parent " + name + " does not fit it"};
    }
    chain->push_back(parent);
  }
  std::uint64_t size = 0;
  if (libvhdi_file_get_media_size(file, &size, nullptr) != 1) size = 0;
  return library_disk(
      "VHD", size,
      [file](std::uint8_t* out, std::size_t bytes, std::uint64_t offset) -> std::int64_t {
        return libvhdi_file_read_buffer_at_offset(file, out, bytes, static_cast<off64_t>(offset),
                                                  nullptr);
      },
      close_chain);
}

}  // namespace vux

#else

namespace vux {

disk_bytes open_vhdi_disk(const std::string&) {
  return {nullptr, not_built_problem("VHD", "libvhdi")};
}

}  // namespace vux

#endif
