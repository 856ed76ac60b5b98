#include "disk/iso/iso_sectors.h"

#if VUX_HAVE_LIBISO9660

#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <sys/stat.h>

namespace vux {
namespace {

// The library reports what it finds wrong on standard error; VUX says it its own way.
void quiet_log(cdio_log_level_t, const char*) {}

class library_iso final : public iso_sectors {
 public:
  library_iso(iso9660_t* iso, std::uint64_t count) : iso_(iso), count_(count) {}
  ~library_iso() override { iso9660_close(iso_); }
  library_iso(const library_iso&) = delete;
  library_iso& operator=(const library_iso&) = delete;

  std::uint64_t count() const override { return count_; }

  bool read(std::uint64_t sector, std::span<std::uint8_t, iso_sector_bytes> out) const override {
    // The library is asked only for whole sectors that lie inside the file.
    if (sector >= count_) return false;
    return iso9660_iso_seek_read(iso_, out.data(), static_cast<lsn_t>(sector), 1) ==
           static_cast<long>(iso_sector_bytes);
  }

 private:
  iso9660_t* iso_;
  std::uint64_t count_;
};

}  // namespace

opened_iso open_iso_file(const std::string& path) {
  cdio_log_set_handler(quiet_log);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {nullptr, "an ISO 9660 image that is no plain file"};
  }
  const auto count = static_cast<std::uint64_t>(info.st_size) / iso_sector_bytes;
  // lsn_t is a signed 32-bit sector number.
  if (count <= 16 || count > 0x7FFFFFFF) return {nullptr, "a damaged ISO 9660 image"};
  iso9660_t* iso = iso9660_open(path.c_str());
  if (iso == nullptr) return {nullptr, "a damaged ISO 9660 image"};
  iso9660_pvd_t pvd{};
  if (!iso9660_ifs_read_pvd(iso, &pvd) || iso9660_get_pvd_block_size(&pvd) != 2048) {
    iso9660_close(iso);
    return {nullptr, "an ISO 9660 image of a block size other than 2,048 bytes"};
  }
  return {std::make_unique<library_iso>(iso, count), {}};
}

}  // namespace vux

#else

namespace vux {

opened_iso open_iso_file(const std::string&) {
  return {nullptr, "an ISO 9660 image, and this vux was built without libiso9660 to read it"};
}

}  // namespace vux

#endif
