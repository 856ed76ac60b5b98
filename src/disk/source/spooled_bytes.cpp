/*
 * Collects bytes appended in order, in memory at first and in an unnamed temporary file once an
 * append would pass the bound, then hands them over as a readable source. Once fd_ holds a
 * descriptor, later appends go straight to the file. The first failure stays in problem_, and
 * append refuses everything after it.
 */
#include "disk/source/spooled_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vux {
namespace {

class owned_memory final : public byte_source {
 public:
  explicit owned_memory(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::uint64_t size() const override { return bytes_.size(); }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), bytes_.size())) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A file in `folder` that no name leads to, open for reading and writing; -1 when none can
// be made.
int nameless_file(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = folder + "/vux-XXXXXX";
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the data reachable after the name is gone; the space is freed when
  // it closes.
  if (made >= 0) ::unlink(name.c_str());
  return made;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    // A write may take only part: under a 4096-byte file limit with 3000 bytes there, another 3000
    // puts 1096, and the next try fails.
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

spooled_bytes::spooled_bytes(std::uint64_t memory_bound, std::string folder)
    : memory_bound_(memory_bound), folder_(std::move(folder)) {}

spooled_bytes::~spooled_bytes() {
  if (fd_ >= 0) ::close(fd_);
}

bool spooled_bytes::spill() {
  fd_ = nameless_file(folder_);
  if (fd_ < 0) {
    problem_ = "no temporary file can be made in " + folder_ + " to hold it unpacked";
    return false;
  }
  // The bytes held so far go first, so the file keeps the order of the appends.
  const bool written = write_all(fd_, memory_);
  memory_ = {};
  return written;
}

bool spooled_bytes::append(std::span<const std::uint8_t> bytes) {
  if (!problem_.empty()) return false;
  // With a bound of 700 and 600 held, 300 more exceed the 100 left and go to the file. The min
  // keeps the unsigned subtraction from wrapping.
  const bool fits = fd_ < 0 && bytes.size() <= memory_bound_ - std::min(memory_bound_, size_);
  bool done = true;
  if (fits) {
    memory_.insert(memory_.end(), bytes.begin(), bytes.end());
  } else {
    // A write that returns 0 need not set errno, and a stale ENOSPC would then pick the wrong
    // message.
    errno = 0;
    done = (fd_ >= 0 || spill()) && write_all(fd_, bytes);
  }
  if (!done) {
    if (problem_.empty()) {
      // The file system full, the user's quota spent, or the file past what the folder's
      // file system (or a limit on file sizes) takes.
      problem_ = errno == ENOSPC || errno == EDQUOT || errno == EFBIG
                     ? "unpacked, it does not fit in the free space of " + folder_
                     : "it cannot be unpacked into a temporary file in " + folder_;
    }
    return false;
  }
  size_ += bytes.size();
  return true;
}

std::unique_ptr<byte_source> spooled_bytes::finish() {
  if (fd_ < 0) return std::make_unique<owned_memory>(std::move(memory_));
  const int fd = fd_;
  // Keeps the destructor from closing the descriptor the source reads from.
  fd_ = -1;
  return file_source_of(fd, size_);
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace vux
