// The built program over disks as people keep them: partitioned by sfdisk (logical drives in
// an extended partition, GPT), formatted by mkfs.fat --offset and filled by mtools, and
// wrapped by qemu-img in the containers of virtual machines. mtools' own listing of each
// partition is the reference, and each container must list as the raw disk it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/listing_text.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::program_call;
using testing::program_result;
using testing::run_tool;
using testing::scratch_folder;
using testing::shell_quote;

using lines = std::vector<std::string>;

// Runs the program once with D: mapped to `mapped`, which is a host folder, an image, or an image
// with "@N" after it to pick partition N.
program_result run_on(const std::string& mapped, std::vector<std::string> args) {
  return testing::run_vux_on_drive('D', mapped, std::move(args));
}

// Turns sector numbers into byte positions: sfdisk and mkfs.fat --offset are given sectors here,
// while mtools and the direct reads and writes need bytes.
constexpr std::uint64_t sector = 512;

// Where mkfs.fat puts each volume and what it makes there.
struct volume_spec {
  // The number as it stands after "@" in a mapping. Logical drives count from 5, however few
  // primary partitions there are.
  int number;
  std::uint64_t start;  // in sectors
  // In units of 1024 bytes, so half the partition's sector count in the sfdisk script: 2048
  // sectors are 1024 here. The two must be changed together.
  int kilobytes;
  const char* options;
};

// An MBR disk: a FAT12 primary partition, a Linux one, and an extended partition holding
// a FAT16 and a FAT12 logical drive; a GPT disk with a FAT16 EFI system partition, a Linux
// partition and a FAT12 basic data partition.
const volume_spec mbr_volumes[] = {
    {1, 2048, 1024, "-F 12"}, {5, 6144, 4096, "-F 16 -s 1"}, {6, 16384, 2048, "-F 12"}};
// Partition 2 has no entry, since no file system is made in it; the tests expect it to be refused
// as a drive.
const volume_spec gpt_volumes[] = {{1, 2048, 4096, "-F 16 -s 1"}, {3, 12288, 2048, "-F 12"}};

// Names a volume inside a disk the way mtools takes it, as the image path, "@@" and a byte offset.
// The volume at sector 6144 gives "@@3145728", which is 6144 x 512.
std::string at_offset(const std::string& disk, const volume_spec& v) {
  return disk + "@@" + std::to_string(v.start * sector);
}

// Both disks are built once and shared by every test of the suite, so a test that damages a disk
// must work on a copy. The static members also serve container_disks, which sets them up anew;
// that works because GoogleTest tears one suite down before it starts the next.
class partitioned_disks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new scratch_folder;
    mbr_ = folder_->file("disk.img");
    gpt_ = folder_->file("gpt.img");
    // 12 MiB are 24576 sectors. The last MBR partition ends before sector 22528 and the last GPT
    // one before 16384, which leaves room for the second GPT header and table at the disk's end.
    run_tool("truncate -s 12M " + shell_quote(mbr_) + " " + shell_quote(gpt_));
    // The extended partition covers sectors 4096 to 20479, and both logical drives must lie within
    // it. The 2048 free sectors before each of them leave room for its extended boot record. The
    // order of the lines gives the numbers: three primary entries become 1 to 3, and the logical
    // ones 5 and 6.
    run_tool("printf '%s' " +
             shell_quote("label: dos\n"
                         "start=2048, size=2048, type=1\n"
                         "start=4096, size=16384, type=5\n"
                         "start=20480, size=2048, type=83\n"
                         "start=6144, size=8192, type=6\n"
                         "start=16384, size=4096, type=1\n") +
             " | sfdisk -q --no-reread " + shell_quote(mbr_));
    // Three partitions that follow one another without a gap: 2048 + 8192 = 10240 and 10240 + 2048
    // = 12288. The type GUID of the second is what the refusal of "@2" rests on.
    run_tool("printf '%s' " +
             shell_quote("label: gpt\n"
                         "start=2048, size=8192, type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B\n"
                         "start=10240, size=2048, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4\n"
                         "start=12288, size=4096, type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7\n") +
             " | sfdisk -q --no-reread " + shell_quote(gpt_));
    // The two arrays differ in length, three volumes and two, so spans give both pairs the one
    // type that a braced list needs.
    for (const auto& [disk, volumes] :
         {std::pair{mbr_, std::span<const volume_spec>(mbr_volumes)},
          std::pair{gpt_, std::span<const volume_spec>(gpt_volumes)}}) {
      for (const volume_spec& v : volumes) {
        // The size has to be passed, because the image goes on past the partition's end and
        // mkfs.fat must not write into the next one. The fixed volume ID keeps the disks alike
        // from run to run.
        run_tool("mkfs.fat -i 1234ABCD " + std::string(v.options) + " --offset " +
                 std::to_string(v.start) + " " + shell_quote(disk) + " " +
                 std::to_string(v.kilobytes));
        // Must follow mkfs.fat, which writes an empty root folder. Each volume goes through the
        // same filling, so the browser test can expect the same folders on partitions 5 and 6.
        testing::fill_sample_volume(*folder_, at_offset(disk, v));
      }
    }
  }
  // Deleting the folder object is enough here; the two paths stay as plain strings until the next
  // set-up assigns them again.
  static void TearDownTestSuite() { delete folder_; }

  static scratch_folder* folder_;
  static std::string mbr_;
  static std::string gpt_;
};

scratch_folder* partitioned_disks::folder_ = nullptr;
std::string partitioned_disks::mbr_;
std::string partitioned_disks::gpt_;

// Compares entries and free space with what mdir reads from the same bytes, reached by offset, so
// the reference does not depend on the program's own reading of partition tables.
TEST_F(partitioned_disks, every_fat_partition_lists_what_mdir_lists) {
  struct mapping {
    std::string suffix;
    std::string disk;
    volume_spec volume;
  };
  // Without a suffix the first FAT partition is taken, which is number 1 on both disks; the "" and
  // "@1" rows therefore share a reference.
  const mapping mappings[] = {
      {"", mbr_, mbr_volumes[0]},   {"@1", mbr_, mbr_volumes[0]}, {"@5", mbr_, mbr_volumes[1]},
      {"@6", mbr_, mbr_volumes[2]}, {"", gpt_, gpt_volumes[0]},   {"@1", gpt_, gpt_volumes[0]},
      {"@3", gpt_, gpt_volumes[1]},
  };
  for (const mapping& m : mappings) {
    const std::string reference = at_offset(m.disk, m.volume);
    // Asked once for each mapping, as free space belongs to the volume and must come out the same
    // from whichever folder is listed.
    const std::uint64_t free_bytes = testing::mdir_free_bytes(reference);
    // The last folder is written in lower case for the program but in upper case for mdir, so the
    // row also checks that case does not matter in a path.
    for (const auto& [folder, mdir_folder] : {std::pair{"D:", "/"}, std::pair{"D:\\SUB\\", "/SUB"},
                                              std::pair{"d:\\sub\\deep\\", "/SUB/DEEP"}}) {
      SCOPED_TRACE(m.disk + m.suffix + " " + folder);
      const program_result result = run_on(m.disk + m.suffix, {"-p", "-l1000000", folder});
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.errors, "");
      const testing::listing shown = testing::read_listing(result.output);
      EXPECT_EQ(shown.entries, testing::as_shown(testing::mdir_listing(reference, mdir_folder)));
      EXPECT_EQ(shown.sums.free_bytes, free_bytes);
    }
  }
}

// An unusable partition leaves the usual "No files found." on standard output with exit code 2,
// and the reason goes to standard error, after the drive letter and the mapping as it was given.
TEST_F(partitioned_disks, a_partition_without_fat_is_an_invalid_drive_that_says_why) {
  // 260 does not fit in a byte and would turn into 4 if it were cut to eight bits, so its row
  // checks that the number survives whole into the message.
  const struct {
    std::string mapped;
    std::string reason;
  } cases[] = {
      {mbr_ + "@3", "partition 3 holds no FAT volume"},
      {mbr_ + "@2", "partition 2 is the extended partition, which holds the logical drives (5 on)"},
      {mbr_ + "@7", "there is no partition 7"},
      {mbr_ + "@260", "there is no partition 260"},
      {mbr_ + "@0", "there is no partition 0"},
      // A Linux partition of a GPT is not a drive.
      {gpt_ + "@2", "partition 2 is neither an EFI system nor a basic data partition"},
      {gpt_ + "@4096", "there is no partition 4096"},
  };
  for (const auto& c : cases) {
    const program_result result = run_on(c.mapped, {"D:"});
    EXPECT_EQ(result.exit_code, 2) << c.mapped;
    EXPECT_EQ(result.output, "\nNo files found.\n") << c.mapped;
    EXPECT_EQ(result.errors, "vux: D: " + c.mapped + ": " + c.reason + "\n");
  }
  // The message comes only when the drive is used.
  EXPECT_EQ(run_on(mbr_ + "@3", {"-h", "-l100"}).errors, "");
}

// A host path through the image file opens it as a drive of its own, the first letter no
// other drive holds: A: here, as if VUX_DRIVE_A mapped it.
TEST_F(partitioned_disks, a_host_path_through_the_image_lists_it_as_a_drive_of_its_own) {
  // Gives the reference run: the same image mapped as A: by the environment. D: is unset so that
  // both sides of the comparison see the same drives.
  const auto mapped_as_a = [](const std::string& mapped, std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.env["VUX_DRIVE_A"] = mapped;
    call.unset_env = {"VUXVIEW", "VUX_DRIVE_D"};
    return run_vux_program(call);
  };
  // Leaves A: and D: unmapped even if the tester's environment sets them; otherwise the image
  // could get a letter other than A: and no output would match.
  const auto by_path = [](std::vector<std::string> args) {
    program_call call;
    call.args = std::move(args);
    call.unset_env = {"VUXVIEW", "VUX_DRIVE_A", "VUX_DRIVE_D"};
    return run_vux_program(call);
  };
  // Each row pairs a host path with its DOS form. In the last row the reference's second pattern
  // has no drive letter, so it counts as A: after the first; two host paths through one image must
  // likewise share one drive.
  const struct {
    std::vector<std::string> by_path;
    std::string mapped;
    std::vector<std::string> on_a;
  } cases[] = {
      {{mbr_ + "/"}, mbr_, {"A:"}},
      {{mbr_ + "@5/SUB/"}, mbr_ + "@5", {"A:\\SUB\\"}},
      {{mbr_ + "@5/sub/deep"}, mbr_ + "@5", {"A:\\SUB\\DEEP\\"}},
      {{mbr_ + "@6/SUB/*.*", "-p"}, mbr_ + "@6", {"A:\\SUB\\*.*", "-p"}},
      {{"-t", gpt_ + "@3/"}, gpt_ + "@3", {"-t", "A:\\"}},
      {{mbr_ + "/*.TXT", mbr_ + "/*.DAT"}, mbr_, {"A:*.TXT", "*.DAT"}},
  };
  for (const auto& c : cases) {
    const std::string name = ::testing::PrintToString(c.by_path);
    const program_result through = by_path(c.by_path);
    const program_result reference = mapped_as_a(c.mapped, c.on_a);
    EXPECT_EQ(through.exit_code, 0) << name << through.errors;
    EXPECT_EQ(through.errors, "") << name;
    EXPECT_EQ(through.output, reference.output) << name;
    // Keeps two equal failures from passing as a match: "No files found." with its blank line
    // makes two lines, so a real result needs at least three.
    EXPECT_GT(testing::output_lines(through.output).size(), 2u) << name;
  }
  // An image a mapping holds keeps its letter.
  const program_result held = run_on(mbr_ + "@5", {"-t", mbr_ + "@5/"});
  EXPECT_EQ(testing::output_lines(held.output).at(1), " D:") << held.output;
  // An image that gives no drive is named as typed; a missing file behind a mapping too.
  const program_result linux_partition = by_path({mbr_ + "@3/"});
  EXPECT_EQ(linux_partition.exit_code, 2);
  EXPECT_EQ(linux_partition.output, "\nNo files found.\n");
  // Unlike the message for a mapped drive, this one carries no letter, and the slash that ended
  // the argument is gone.
  EXPECT_EQ(linux_partition.errors, "vux: " + mbr_ + "@3: partition 3 holds no FAT volume\n");
  const std::string damaged = folder_->file("damaged.img");
  testing::make_fat_image(damaged, 1440);
  // Bytes 11 and 12 of the boot sector hold the sector size. Zero there rules out the volume,
  // while the rest of the floppy stays as it was made.
  testing::write_le(damaged, 11, 0, 2);  // no bytes per sector
  const program_result broken = by_path({"-t", damaged + "/"});
  EXPECT_EQ(broken.exit_code, 2);
  EXPECT_EQ(broken.output, "\nNo such directory found.\n");
  EXPECT_EQ(broken.errors, "vux: " + damaged + ": it holds no FAT volume\n");
  // Neither the folder "gone" nor a file in it is made, so the mapping leads nowhere; the drive
  // must then fail with a message rather than list as empty.
  const std::string gone = folder_->file("gone/disk.img");
  const program_result missing = run_on(gone, {"D:"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.output, "\nNo files found.\n");
  EXPECT_EQ(missing.errors, "vux: D: " + gone + ": no such file or folder\n");
}

// "@5" could mean partition 5 of a file "floppy". Since a file of the full name exists, that name
// wins and its volume is opened from the first byte.
TEST_F(partitioned_disks, a_file_whose_name_ends_in_a_partition_number_is_taken_whole) {
  const std::string odd = folder_->file("floppy@5");
  testing::make_fat_image(odd, 1440);
  testing::run_tool("mmd -i " + shell_quote(odd) + " ::WHOLE");
  const program_result result = run_on(odd, {"-t", "D:\\"});
  EXPECT_EQ(testing::output_lines(result.output), (lines{"", " D:", "   D:\\WHOLE"}));
}

TEST_F(partitioned_disks, a_chain_of_logical_drives_that_loops_or_leaves_the_disk_ends_there) {
  // The first extended boot record, at the extended partition's start, links to the second,
  // counting from that start; the second's own link is empty.
  constexpr std::uint64_t extended = 4096;
  // The partition table starts at byte 446 of a boot record and has 16-byte entries; the link is
  // the second entry, and its start sector is at byte 8. It is read from the disk because sfdisk
  // chose where the next record lies.
  const auto link = testing::read_bytes(mbr_, extended * sector + 446 + 16 + 8, 4);
  // Little-endian, lowest byte first. Three bytes reach far beyond this disk's 24576 sectors, so
  // the fourth is not needed.
  const std::uint64_t second = link[0] | std::uint64_t{link[1]} << 8 | std::uint64_t{link[2]} << 16;
  // Links count from the extended partition's start: the second record's own number leads back to
  // itself, 0 to the first record, and 1 << 30 lies far past sector 24576.
  const struct {
    const char* name;
    std::uint64_t link;
  } cases[] = {
      {"a loop back to itself", second},
      {"a loop back to the first", 0},
      {"a link past the disk's end", 1u << 30},
  };
  // Taken from the undamaged disk, as the damage below changes a boot record and leaves the volume
  // of partition 6 alone.
  const std::size_t files_on_6 = testing::mdir_listing(at_offset(mbr_, mbr_volumes[2]), "/").size();
  for (const auto& c : cases) {
    const std::string damaged = folder_->file("damaged.img");
    // A fresh copy for each case, so that one case's link cannot remain in the next.
    std::filesystem::copy_file(mbr_, damaged, std::filesystem::copy_options::overwrite_existing);
    // The byte position of the second record's link entry: the record's sector on the disk times
    // 512, then 446 to the table and 16 past its first entry.
    const std::uint64_t next = (extended + second) * sector + 446 + 16;
    // The entry was empty, so it needs a type as well as a link: 0x05 marks an extended partition.
    // A length of 2048 sectors completes it, and the link looks real enough to be followed.
    testing::write_le(damaged, next + 4, 0x05, 1);
    testing::write_le(damaged, next + 8, c.link, 4);
    testing::write_le(damaged, next + 12, 2048, 4);
    // Partition 6 is described by the first entry of the record whose link is damaged, so it must
    // still be found in full.
    const program_result six = run_on(damaged + "@6", {"-p", "-l1000000", "D:"});
    EXPECT_EQ(six.exit_code, 0) << c.name;
    EXPECT_EQ(testing::read_listing(six.output).entries.size(), files_on_6) << c.name;
    // Following the bad link must add no drive: a loop counted again would show up as partition 7.
    EXPECT_EQ(run_on(damaged + "@7", {"D:"}).output, "\nNo files found.\n") << c.name;
  }
}

// The MBR disk in every container qemu-img writes, each made once.
class container_disks : public partitioned_disks {
 protected:
  // Hides the base's function of the same name, so the base has to be called by hand, and first:
  // the conversions read mbr_ and write into folder_.
  static void SetUpTestSuite() {
    partitioned_disks::SetUpTestSuite();
    containers_ = new std::vector<std::pair<std::string, std::string>>;
    // The file names are used again by the tests below, some of which look into a container or
    // copy it, so a renamed row needs its test changed too.
    const struct {
      const char* name;
      const char* options;
      const char* file;
    } formats[] = {
        {"VHD, dynamic", "-O vpc", "dynamic.vhd"},
        {"VHD, fixed", "-O vpc -o subformat=fixed", "fixed.vhd"},
        {"VHDX", "-O vhdx", "disk.vhdx"},
        {"QCOW2", "-O qcow2", "disk.qcow2"},
        {"QCOW2, compressed", "-O qcow2 -c", "compressed.qcow2"},
        {"VMDK, monolithic sparse", "-O vmdk", "sparse.vmdk"},
        {"VMDK, monolithic flat", "-O vmdk -o subformat=monolithicFlat", "flat.vmdk"},
        {"VMDK, split sparse", "-O vmdk -o subformat=twoGbMaxExtentSparse", "split.vmdk"},
        {"VMDK, split flat", "-O vmdk -o subformat=twoGbMaxExtentFlat", "splitflat.vmdk"},
        {"VDI, dynamic", "-O vdi", "dynamic.vdi"},
        {"VDI, fixed", "-O vdi -o static=on", "fixed.vdi"},
    };
    for (const auto& f : formats) {
      const std::string path = folder_->file(f.file);
      // "-f raw" states the source format, so qemu-img does not have to guess it from the disk's
      // content.
      run_tool("qemu-img convert -f raw " + std::string(f.options) + " " + shell_quote(mbr_) + " " +
               shell_quote(path));
      containers_->emplace_back(f.name, path);
    }
  }
  // The reverse of the set-up; the base's part deletes the folder with all the containers in it.
  static void TearDownTestSuite() {
    delete containers_;
    partitioned_disks::TearDownTestSuite();
  }

  // Pairs of a name for failure messages and the container's path, in the order of the formats
  // table.
  static std::vector<std::pair<std::string, std::string>>* containers_;
};

std::vector<std::pair<std::string, std::string>>* container_disks::containers_ = nullptr;

// The first run is a listing, the second a tree. Tests that need one comparison take element 0, so
// the listing must stay first.
const std::vector<std::vector<std::string>> compared_runs = {{"-p", "-aN", "-l1000000", "D:"},
                                                             {"-t", "D:\\"}};

TEST_F(container_disks, each_container_lists_as_the_raw_disk_byte_for_byte) {
  // Four outputs from the raw disk, by suffix and then by run. The loops over the containers go in
  // the same order, so a running index finds the partner of each output.
  std::vector<std::string> raw;
  for (const char* suffix : {"", "@5"}) {
    for (const auto& args : compared_runs) raw.push_back(run_on(mbr_ + suffix, args).output);
  }
  for (const auto& [name, path] : *containers_) {
    std::size_t next = 0;
    for (const char* suffix : {"", "@5"}) {
      for (const auto& args : compared_runs) {
        const program_result wrapped = run_on(path + suffix, args);
        EXPECT_EQ(wrapped.exit_code, 0) << name << suffix;
        EXPECT_EQ(wrapped.errors, "") << name << suffix;
        // EXPECT_EQ evaluates its arguments once and goes on after a failure, so `next` moves one
        // step a run and stays in line with the outputs.
        EXPECT_EQ(wrapped.output, raw[next++]) << name << suffix << " " << args.front();
      }
    }
  }
}

// The dynamic loader names every library it loads (LD_DEBUG=files): a run loads the image
// libraries its drive needs, and a host folder's listing none.
TEST_F(container_disks, each_container_loads_its_own_library_and_a_host_folder_none) {
  // Names without a version, since the search for "file=" and the name also matches when a version
  // number follows.
  const std::vector<std::string> libraries = {"libvhdi.so", "libqcow.so", "libvmdk.so",
                                              "libbfio.so"};
  const struct {
    std::string mapped;
    std::vector<std::string> loaded;
  } cases[] = {
      {folder_->path(), {}},
      {mbr_ + "@5", {}},
      {folder_->file("fixed.vdi") + "@5", {}},
      {folder_->file("dynamic.vhd") + "@5", {"libvhdi.so"}},
      {folder_->file("disk.vhdx") + "@5", {"libvhdi.so"}},
      {folder_->file("disk.qcow2") + "@5", {"libqcow.so"}},
      {folder_->file("split.vmdk") + "@5", {"libvmdk.so", "libbfio.so"}},
  };
  for (const auto& c : cases) {
    program_call call;
    call.args = {"D:"};
    // LD_DEBUG makes the loader write to standard error, which is why the check searches
    // result.errors and does not expect it to be empty.
    call.env = {{"VUX_DRIVE_D", c.mapped}, {"LD_DEBUG", "files"}};
    const program_result result = run_vux_program(call);
    EXPECT_EQ(result.exit_code, 0) << c.mapped;
    for (const std::string& library : libraries) {
      // Checks both directions: a library the row names must be loaded, and each of the others
      // must be absent. A raw disk and a VDI need none of the four.
      const bool wanted = std::find(c.loaded.begin(), c.loaded.end(), library) != c.loaded.end();
      EXPECT_EQ(result.errors.find("file=" + library) != std::string::npos, wanted)
          << c.mapped << " " << library;
    }
  }
}

// A QCOW2 file under an .img name must still open as QCOW2 and give the raw disk's listing of
// partition 5.
TEST_F(container_disks, the_format_comes_from_the_signature_not_the_name) {
  const std::string renamed = folder_->file("looks-raw.img");
  std::filesystem::copy_file(folder_->file("disk.qcow2"), renamed,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(run_on(renamed + "@5", compared_runs[0]).output,
            run_on(mbr_ + "@5", compared_runs[0]).output);
}

TEST_F(container_disks, a_backing_file_is_read_beside_the_image_only) {
  scratch_folder elsewhere;
  const std::string child = elsewhere.file("child.qcow2");
  // The recorded path leads to a file that does exist in folder_, so the failure below comes from
  // the rule about where a backing file may lie, not from a lost file.
  run_tool("qemu-img create -q -f qcow2 -F qcow2 -b " + shell_quote(folder_->file("disk.qcow2")) +
           " " + shell_quote(child));
  // The backing file's name is recorded with its folder; only its last part counts.
  const program_result away = run_on(child + "@5", {"D:"});
  EXPECT_EQ(away.output, "\nNo files found.\n");
  EXPECT_EQ(away.errors, "vux: D: " + child +
                             "@5: a QCOW image whose backing file disk.qcow2 is not beside it\n");
  // With a copy beside it the child opens. It holds no data of its own, so the whole listing comes
  // through the backing file.
  std::filesystem::copy_file(folder_->file("disk.qcow2"), elsewhere.file("disk.qcow2"));
  EXPECT_EQ(run_on(child + "@5", compared_runs[0]).output,
            run_on(mbr_ + "@5", compared_runs[0]).output);
}

TEST_F(container_disks, a_vmdk_descriptor_that_names_a_file_elsewhere_is_refused) {
  const std::string descriptor = folder_->file("away.vmdk");
  std::string text = run_tool("cat " + shell_quote(folder_->file("flat.vmdk")));
  const std::size_t name = text.find("\"flat-flat.vmdk\"");
  // Stops here if the name is not found, since replace() would throw for a position of npos.
  ASSERT_NE(name, std::string::npos) << text;
  // 16 is the length of the quoted name: 14 characters and two quotes. The new name points one
  // folder up.
  text.replace(name, 16, "\"../flat-flat.vmdk\"");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the program reads it.
  std::ofstream(descriptor, std::ios::binary) << text;
  const program_result result = run_on(descriptor, {"D:"});
  EXPECT_EQ(result.output, "\nNo files found.\n");
  EXPECT_EQ(result.errors,
            "vux: D: " + descriptor + ": a VMDK descriptor that names a file outside its folder\n");
}

TEST_F(container_disks, a_sparse_vmdk_renamed_is_still_its_own_extent) {
  // Its embedded descriptor names the extent as it was called when it was made, and no file
  // of that name lies beside it.
  scratch_folder elsewhere;
  const std::string renamed = elsewhere.file("renamed.vmdk");
  // The copy lies alone in its folder under a new name, so the extent's recorded name matches
  // nothing there and the data must be read from the file itself.
  std::filesystem::copy_file(folder_->file("sparse.vmdk"), renamed);
  EXPECT_EQ(run_on(renamed + "@5", compared_runs[0]).output,
            run_on(mbr_ + "@5", compared_runs[0]).output);
}

// How much can be listed depends on the format and the place of the damage, so the test allows
// success or an invalid drive and insists that the program ends by itself.
TEST_F(container_disks, damaged_containers_give_no_drive_or_the_listing_up_to_the_damage) {
  for (const auto& [name, path] : *containers_) {
    const std::uint64_t size = std::filesystem::file_size(path);
    for (const std::uint64_t cut : {std::uint64_t{700}, size / 2}) {
      const std::string damaged = folder_->file("cut");
      std::filesystem::copy_file(path, damaged, std::filesystem::copy_options::overwrite_existing);
      // resize_file also lengthens: a text descriptor shorter than 700 bytes gets zero bytes at
      // its end instead of a cut.
      std::filesystem::resize_file(damaged, cut);
      const program_result result = run_on(damaged + "@5", {"-l1000000", "D:"});
      // The listing up to the damage, or no drive at all.
      EXPECT_TRUE(result.exit_code == 0 || result.exit_code == 2) << name << " cut at " << cut;
      EXPECT_EQ(result.signal, 0) << name << " cut at " << cut;
    }
    // A header whose bytes are noise.
    const std::string noisy = folder_->file("noisy");
    std::filesystem::copy_file(path, noisy, std::filesystem::copy_options::overwrite_existing);
    std::vector<std::uint8_t> noise(400);
    std::uint32_t state = 99;
    // A fixed seed gives the same noise on every run, so a failure can be repeated. Bits 16 to 23
    // are taken because the low bits of such a generator repeat quickly; the first byte is 0xB0.
    for (auto& b : noise) b = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 16);
    // Covers bytes 100 to 499. A signature within the first 100 bytes survives, so the damaged
    // header still reaches the reader of its format.
    testing::write_bytes(noisy, 100, noise);
    const program_result result = run_on(noisy, {"D:"});
    EXPECT_EQ(result.signal, 0) << name;
    EXPECT_TRUE(result.exit_code == 0 || result.exit_code == 2) << name;
  }
}

TEST_F(container_disks, the_browser_walks_a_logical_drive_and_a_vhd) {
  SKIP_WITHOUT_TMUX();
  // One logical drive from the raw disk and one from within a container, so that the browser is
  // run over both ways of reading.
  for (const std::string& mapped : {mbr_ + "@5", folder_->file("dynamic.vhd") + "@6"}) {
    testing::tmux_options o;
    o.env["VUX_DRIVE_D"] = mapped;
    o.env["VUXVIEW"] = "0";
    testing::tmux_session s(o);
    s.run("vux -t -v 'D:\\'");
    // Keys are sent only once the whole tree is on screen, as an early one could be lost. In the
    // browser the heading is on row 0, without the blank line of a printed tree.
    ASSERT_TRUE(s.wait_for_screen(
        [](const auto& rows) {
          return rows.size() > 3 && rows[0] == " D:" && rows[1] == "   D:\\SUB" &&
                 rows[2] == "      D:\\SUB\\DEEP" && rows[3] == "   D:\\EMPTY";
        },
        "the tree of " + mapped));
    s.send("Down");
    s.send("Down");
    s.send("Enter");
    // Enter leaves the browser with a folder's listing on the screen. The prompt is awaited after
    // it, which shows that the program has given the terminal back.
    ASSERT_TRUE(s.wait_for("INNER    C")) << mapped;
    ASSERT_TRUE(s.wait_for_prompt()) << mapped;
  }
}

}  // namespace
}  // namespace vux
