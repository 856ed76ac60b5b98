/*
 * Presents a container library's read function as a byte_source, and holds the helpers for file
 * names and messages that go with it. library_disk takes charge of `close` in either outcome: it
 * calls it at once when it refuses the size, and otherwise the source calls it when destroyed. A
 * caller must therefore not close the image again after the call.
 */
#include "disk/containers/library_image.h"

#include <algorithm>

namespace vux {
namespace {

// Larger than any disk a container describes; a size beyond it is a damaged header.
constexpr std::uint64_t max_disk_bytes = std::uint64_t{1} << 50;
// What one call asks of a library, so that a damaged image cannot make it fill much.
constexpr std::size_t max_piece = std::size_t{1} << 20;

class library_source final : public byte_source {
 public:
  library_source(std::uint64_t size, library_read read, std::function<void()> close)
      : size_(size), read_(std::move(read)), close_(std::move(close)) {}
  ~library_source() override { close_(); }
  // A copy would call close_ a second time for the same image.
  library_source(const library_source&) = delete;
  library_source& operator=(const library_source&) = delete;

  std::uint64_t size() const override { return size_; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    // The whole range is checked first, so no piece asked for below passes the disk's end.
    if (!lies_within(offset, out.size(), size_)) return false;
    std::size_t done = 0;
    while (done < out.size()) {
      const std::size_t piece = std::min(max_piece, out.size() - done);
      const std::int64_t got = read_(out.data() + done, piece, offset + done);
      // A short read is carried on from where it stopped. A count of 0 would repeat the loop for
      // ever, and one above the piece would take `done` past the buffer.
      if (got <= 0 || static_cast<std::uint64_t>(got) > piece) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  std::uint64_t size_;
  library_read read_;
  std::function<void()> close_;
};

}  // namespace

opened<byte_source> library_disk(std::string_view format, std::uint64_t size, library_read read,
                                 std::function<void()> close) {
  if (size == 0 || size > max_disk_bytes) {
    close();
    return {nullptr, "a damaged " + std::string(format) + " image (its disk size is " +
                         std::to_string(size) + " bytes)"};
  }
  return {std::make_unique<library_source>(size, std::move(read), std::move(close)), {}};
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.vhd" the slash is the folder itself, and cutting before it would leave an empty name.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  // Empty text means no usable name, which a name ending in a separator gives too.
  // "C:\disks\base.vhd" gives "base.vhd".
  if (name == "." || name == "..") return {};
  return std::string(name);
}

std::string not_built_problem(std::string_view format, std::string_view library) {
  return "a " + std::string(format) + " image, and this vux was built without " +
         std::string(library) + " to read it";
}

std::string not_installed_problem(std::string_view format, std::string_view library) {
  return "a " + std::string(format) + " image, and " + std::string(library) +
         ", which reads it, is not installed";
}

}  // namespace vux
