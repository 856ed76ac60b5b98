/*
 * Builds chains of folders nested one inside the other, all with the same name, either on the real
 * file system or inside a FAT32 image. The real chains are made and removed through a descriptor
 * that moves one level at a time, so the full path is never passed to a call and its length sets
 * no limit. The image is formatted first, then its directory clusters and FAT entries are computed
 * in memory and written straight to their offsets.
 */
#include "support/deep_trees.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "support/fat_images.h"

namespace vux::testing {
namespace {

// The caller owns the descriptor returned. O_DIRECTORY makes the open fail on anything but a
// folder.
int open_folder(int at, const std::string& name) {
  const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + name);
  return fd;
}

// Reads a little-endian number, starting from its highest byte: 00 02 gives 512.
std::uint64_t field(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

void put_le(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = value >> (8 * i) & 0xFF;
}

// A directory slot for a folder named `stored` (11 bytes as stored) at `cluster`.
void put_folder_slot(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& stored,
                     std::uint32_t cluster) {
  std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  bytes[at + 11] = 0x10;
  // FAT32 splits the cluster number: the high 16 bits go here, the low 16 at offset 26.
  put_le(bytes, at + 20, cluster >> 16, 2);
  put_le(bytes, at + 24, (2020 - 1980) << 9 | 1 << 5 | 1, 2);  // 1 January 2020
  put_le(bytes, at + 26, cluster & 0xFFFF, 2);
}

// Pads or cuts to eight and three characters, without the dot: "A.B" becomes "A", seven spaces,
// "B", two spaces. Case is kept.
std::string stored_name(const std::string& name) {
  const std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  base.resize(8, ' ');
  extension.resize(3, ' ');
  return base + extension;
}

}  // namespace

void make_folder_chain(const std::string& base, const std::string& name, int depth) {
  int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < depth; ++level) {
    if (::mkdirat(at, name.c_str(), 0755) != 0) throw std::runtime_error("mkdirat failed");
    // The child is opened before its parent is closed, so at most two descriptors are held at any
    // depth.
    const int next = open_folder(at, name);
    ::close(at);
    at = next;
  }
  ::close(at);
}

void remove_folder_chain(const std::string& base, const std::string& name, int depth) {
  int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < depth; ++level) {
    const int next = open_folder(at, name);
    ::close(at);
    at = next;
  }
  // Removal runs from the bottom up, since a folder must be empty to be removed; ".." leads back
  // to each parent.
  for (int level = 0; level < depth; ++level) {
    const int up = open_folder(at, "..");
    ::close(at);
    ::unlinkat(up, name.c_str(), AT_REMOVEDIR);
    at = up;
  }
  ::close(at);
}

// `depth` must be at least 1, as the root gets its slot in any case.
void make_deep_fat32(const std::string& image, const std::string& name, int depth) {
  // FAT32 takes at least 65,525 clusters; one sector each, and one for each folder.
  const int kilobytes = std::max(34000, (depth + 70000) / 2);
  make_fat_image(image, kilobytes, "-F 32 -s 1");
  const std::vector<std::uint8_t> boot = read_bytes(image, 0, 512);
  const std::uint64_t sector = field(boot, 11, 2);
  const std::uint64_t cluster_bytes = sector * field(boot, 13, 1);
  const std::uint64_t fat_at = field(boot, 14, 2) * sector;
  const std::uint64_t fat_bytes = field(boot, 36, 4) * sector;
  const std::uint64_t fats = field(boot, 16, 1);
  const auto root = static_cast<std::uint32_t>(field(boot, 44, 4));
  const std::uint64_t data_at = fat_at + fats * fat_bytes;
  // Cluster numbers start at 2, so cluster 2 lies right at data_at.
  const auto cluster_at = [&](std::uint64_t cluster) {
    return data_at + (cluster - 2) * cluster_bytes;
  };
  const std::uint32_t first = root + 1;  // mkfs.fat leaves every cluster after the root free
  const std::string stored = stored_name(name);

  std::vector<std::uint8_t> root_dir = read_bytes(image, cluster_at(root), cluster_bytes);
  // A first byte of zero marks the end of the directory; the new slot goes there.
  std::size_t slot = 0;
  while (root_dir[slot] != 0) slot += 32;
  std::vector<std::uint8_t> entry(32);
  put_folder_slot(entry, 0, stored, first);
  write_bytes(image, cluster_at(root) + slot, entry);

  const auto count = static_cast<std::uint32_t>(depth);
  // The folders take consecutive clusters, so one buffer holds them all. Its zeros also end each
  // directory after its last slot.
  std::vector<std::uint8_t> folders(count * cluster_bytes);
  std::vector<std::uint8_t> fat(count * 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t cluster = first + i;
    const std::size_t at = i * cluster_bytes;
    put_folder_slot(folders, at, ".          ", cluster);
    // A parent that is the root is recorded as 0. With the root at 2, the third folder is cluster
    // 5, its ".." is 4 and its child 6.
    put_folder_slot(folders, at + 32, "..         ", i == 0 ? 0 : cluster - 1);
    if (i + 1 < count) put_folder_slot(folders, at + 64, stored, cluster + 1);
    put_le(fat, i * 4, 0x0FFFFFF8, 4);  // each folder's chain ends with its one cluster
  }
  write_bytes(image, cluster_at(first), folders);
  // All copies of the FAT must agree, so each gets the same entries, at four bytes per cluster
  // number.
  for (std::uint64_t copy = 0; copy < fats; ++copy) {
    write_bytes(image, fat_at + copy * fat_bytes + first * 4, fat);
  }
}

}  // namespace vux::testing
