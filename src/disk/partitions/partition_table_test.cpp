// Partition tables made by sfdisk, then damaged byte by byte.
#include "disk/partitions/partition_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fat_images.h"

namespace vux {
namespace {

using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

// A partition in 512-byte sectors, the unit of the sfdisk scripts, so that expected values can be
// compared with them directly.
struct seen {
  int number;
  std::uint64_t sector;
  std::uint64_t sectors;
  bool fat_type;
  bool operator==(const seen&) const = default;
};

// Lets a failed comparison print as "#1 at 2048 (2048) FAT".
std::ostream& operator<<(std::ostream& out, const seen& s) {
  return out << "#" << s.number << " at " << s.sector << " (" << s.sectors << ")"
             << (s.fat_type ? " FAT" : "");
}

std::vector<seen> partitions_of(const std::vector<std::uint8_t>& bytes) {
  std::vector<seen> found;
  // The temporary source has to live only through the call, as the list returned holds plain
  // values. `with_others` stays false, so extended partitions do not appear.
  for (const disk_partition& p : read_partitions(*memory_source(bytes))) {
    found.push_back({p.number, p.offset / 512, p.size / 512, p.fat_type});
  }
  return found;
}

// Low byte first: 4096 is stored as 00 10 00 00.
void put_le32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Runs the script through sfdisk on an empty image and returns the image's bytes, so that a test
// can damage copies in memory.
std::vector<std::uint8_t> sfdisk_disk(const std::string& table, const std::string& size) {
  scratch_folder folder;
  const std::string disk = folder.file("disk.img");
  run_tool("truncate -s " + size + " " + shell_quote(disk));
  run_tool("printf '%s' " + shell_quote(table) + " | sfdisk -q --no-reread " + shell_quote(disk));
  return testing::read_whole_file(disk);
}

// Two primaries around an extended partition of two logical drives; the extended boot
// records lie at sectors 4096 and 8192.
const std::string mbr_table =
    "label: dos\n"
    "start=2048, size=2048, type=1\n"
    "start=4096, size=16384, type=5\n"
    "start=20480, size=2048, type=83\n"
    "start=6144, size=2048, type=6\n"
    "start=10240, size=2048, type=83\n";

TEST(partition_table, primaries_by_slot_then_the_logical_drives_in_chain_order) {
  const std::vector<std::uint8_t> disk = sfdisk_disk(mbr_table, "12M");
  // Number 2 is the extended partition, left out here. The drives lie 2048 sectors after their
  // records: 4096 + 2048 = 6144 and 8192 + 2048 = 10240.
  ASSERT_EQ(partitions_of(disk), (std::vector<seen>{{1, 2048, 2048, true},
                                                    {3, 20480, 2048, false},
                                                    {5, 6144, 2048, true},
                                                    {6, 10240, 2048, false}}));
}

TEST(partition_table, a_damaged_chain_of_logical_drives_ends_where_the_damage_begins) {
  const std::vector<std::uint8_t> sound = sfdisk_disk(mbr_table, "12M");
  // Slot 1 of a record, 16 bytes after slot 0; the cases add 4 for its type and 8 for its start.
  constexpr std::size_t first_link = 4096 * 512 + 446 + 16;   // the first EBR's next link
  constexpr std::size_t second_link = 8192 * 512 + 446 + 16;  // the second's, empty
  // Each case changes a fresh copy, so no damage carries over to the next.
  const auto with = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
    std::vector<std::uint8_t> bytes = sound;
    change(bytes);
    return bytes;
  };
  const std::vector<seen> primaries{{1, 2048, 2048, true}, {3, 20480, 2048, false}};
  // What is left when the chain breaks after its first record, or when the second drive itself is
  // refused. The link of 16384 leads to 4096 + 16384 = 20480, the first sector after the extended
  // partition but still inside the disk's 24,576, so that case rests on the partition's bound
  // alone.
  const std::vector<seen> one_logical{
      {1, 2048, 2048, true}, {3, 20480, 2048, false}, {5, 6144, 2048, true}};
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<seen> expected;
  } cases[] = {
      {"the second record links back to itself", with([](auto& b) {
         // This slot is empty in the sound image, so it needs an extended type before its start is
         // looked at.
         b[second_link + 4] = 0x05;
         // Links count from the extended partition: 4096 + 4096 = 8192, this very record, which
         // the set of visited records catches.
         put_le32(b, second_link + 8, 4096);
       }),
       partitions_of(sound)},
      {"the second record links back to the first", with([](auto& b) {
         b[second_link + 4] = 0x05;
         // An offset of 0 would be the first record at 4096; the walk ends on the zero start
         // itself, before the set of visited records is asked.
         put_le32(b, second_link + 8, 0);
       }),
       partitions_of(sound)},
      {"a link past the disk's end", with([](auto& b) { put_le32(b, first_link + 8, 1u << 30); }),
       one_logical},
      {"a link past the extended partition",
       with([](auto& b) { put_le32(b, first_link + 8, 16384); }), one_logical},
      {"a record without its signature", with([](auto& b) { b[8192 * 512 + 510] = 0; }),
       one_logical},
      {"the first record without its signature", with([](auto& b) { b[4096 * 512 + 511] = 0; }),
       primaries},
      {"a logical drive past the disk's end",
       with([](auto& b) { put_le32(b, 8192 * 512 + 446 + 8, 1u << 30); }), one_logical},
      {"no MBR signature", with([](auto& b) { b[511] = 0; }), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(partitions_of(c.bytes), c.expected) << c.name;
}

TEST(partition_table, a_chain_that_never_ends_stops_at_255_logical_drives) {
  // Each record names a logical drive of one sector right after it and links to the next
  // record two sectors on, 300 times over.
  constexpr std::uint32_t links = 300;
  // The MBR, 300 pairs of record and drive, and one sector to spare: 602 sectors.
  std::vector<std::uint8_t> disk((2 + 2 * links) * 512, 0);
  const auto record = [&](std::uint32_t sector, std::size_t slot, std::uint8_t type,
                          std::uint32_t start, std::uint32_t count) {
    const std::size_t at = sector * 512 + 446 + slot * 16;
    disk[at + 4] = type;
    put_le32(disk, at + 8, start);
    put_le32(disk, at + 12, count);
    disk[sector * 512 + 510] = 0x55;
    disk[sector * 512 + 511] = 0xAA;
  };
  // The extended partition covers sectors 1 to 600, enough for all 300 pairs, so the limit on
  // links is what ends the walk.
  record(0, 0, 0x0F, 1, 2 * links);
  for (std::uint32_t k = 0; k < links; ++k) {
    record(1 + 2 * k, 0, 0x06, 1, 1);
    // Counted from sector 1, where the extended partition starts: record 0 links to 1 + 2 = 3,
    // which is record 1.
    record(1 + 2 * k, 1, 0x05, 2 * (k + 1), 2);
  }
  const std::vector<seen> found = partitions_of(disk);
  ASSERT_EQ(found.size(), 255u);
  // The 255th drive has k = 254: number 5 + 254 = 259, at sector 2 + 508 = 510.
  EXPECT_EQ(found.back(), (seen{259, 2 + 2 * 254, 1, true}));
}

// The second type is neither of the two that read_partitions lists by default, so the tests expect
// numbers 1 and 3.
const std::string gpt_table =
    "label: gpt\n"
    "start=2048, size=2048, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B\n"
    "start=4096, size=2048, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4\n"
    "start=6144, size=2048, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7\n";

TEST(partition_table, gpt_partitions_that_may_hold_fat_by_their_entry_the_backup_if_need_be) {
  const std::vector<std::uint8_t> sound = sfdisk_disk(gpt_table, "8M");
  const std::vector<seen> expected{{1, 2048, 2048, true}, {3, 6144, 2048, true}};
  EXPECT_EQ(partitions_of(sound), expected) << "a sound GPT";
  std::vector<std::uint8_t> bytes = sound;
  // With the primary refused, the same list has to come from the backup in the last sector.
  bytes[512 + 40] ^= 1;  // the first usable sector: the header's checksum fails
  EXPECT_EQ(partitions_of(bytes), expected) << "the primary header damaged";
  bytes = sound;
  bytes[1024 + 32] ^= 1;  // the first entry's start: the entries' checksum fails
  EXPECT_EQ(partitions_of(bytes), expected) << "the primary entries damaged";
  // The primary entries are still damaged from the step above; now the backup header's checksum
  // fails too. The protective MBR slot must not show up as a partition instead.
  bytes[bytes.size() - 512 + 40] ^= 1;
  EXPECT_EQ(partitions_of(bytes), std::vector<seen>{}) << "both copies damaged";
}

}  // namespace
}  // namespace vux
