#include "disk/source/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vux {
namespace {

class file_bytes final : public byte_source {
 public:
  file_bytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~file_bytes() override { ::close(fd_); }
  file_bytes(const file_bytes&) = delete;
  file_bytes& operator=(const file_bytes&) = delete;

  std::uint64_t size() const override { return size_; }
  // Each read says where it reads: nothing of the descriptor changes.
  bool allows_concurrent_reads() const override { return true; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), size_)) return false;
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got =
          ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      // A file that shrank under us ends the read like any other gap.
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

class memory_bytes final : public byte_source {
 public:
  explicit memory_bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t size() const override { return bytes_.size(); }
  bool allows_concurrent_reads() const override { return true; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), bytes_.size())) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<byte_source> open_file_source(const std::string& path) {
  // Non-blocking, so that a FIFO named by mistake cannot hold the open; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode))) {
    ::close(fd);
    return nullptr;
  }
  // lseek gives the size of a block device too, where st_size is 0.
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<file_bytes>(fd, static_cast<std::uint64_t>(end));
}

std::unique_ptr<byte_source> file_source_of(int fd, std::uint64_t size) {
  return std::make_unique<file_bytes>(fd, size);
}

std::unique_ptr<byte_source> memory_source(std::span<const std::uint8_t> bytes) {
  return std::make_unique<memory_bytes>(bytes);
}

}  // namespace vux
