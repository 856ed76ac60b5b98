#include "disk/iso/iso_sectors.h"

#include <algorithm>
#include <string_view>

namespace vux {
namespace {

class memory_iso final : public iso_sectors {
 public:
  explicit memory_iso(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t count() const override {
    return (bytes_.size() + iso_sector_bytes - 1) / iso_sector_bytes;
  }

  bool read(std::uint64_t sector, std::span<std::uint8_t, iso_sector_bytes> out) const override {
    if (sector >= count()) return false;
    const auto from = bytes_.subspan(static_cast<std::size_t>(sector) * iso_sector_bytes);
    const std::size_t kept = std::min(from.size(), iso_sector_bytes);
    std::copy_n(from.begin(), kept, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(), 0);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<iso_sectors> memory_sectors(std::span<const std::uint8_t> bytes) {
  return std::make_unique<memory_iso>(bytes);
}

bool is_iso_descriptor(std::span<const std::uint8_t> sector) {
  static constexpr std::string_view id = "CD001";
  return sector.size() >= 6 &&
         std::equal(id.begin(), id.end(), sector.begin() + 1,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace vux
