#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "disk/fat/fat_volume.h"

namespace vux::testing {

/// The FAT volume of the image file at `path` as a drive of it finds it, through the images
/// piece: the bare volume, or the first FAT partition of its disk. Nothing when there is none.
std::unique_ptr<fat_volume> open_fat_volume(const std::string& path);

/// A fresh folder under the system's temporary folder, removed with all it holds.
class scratch_folder {
 public:
  scratch_folder();
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// `text` quoted for the shell.
std::string shell_quote(const std::string& text);

/// Runs `command` through the shell with mtools set up to need no configuration (and the
/// C locale and UTC, so that their dates and figures are stable); returns its standard
/// output. Throws when it fails.
std::string run_tool(const std::string& command);

/// Makes an image of `kilobytes` with mkfs.fat and `options` (e.g. "-F 16 -s 1").
void make_fat_image(const std::string& image, int kilobytes, const std::string& options = {});

/// Writes a file of `size` bytes of `fill`, its modification time set to `stamp` (touch -d).
void make_host_file(const std::string& path, std::size_t size, const std::string& stamp,
                    char fill = 'x');

/// A partitioned disk: an MBR whose partition table holds `entries`, with `volume` copied
/// in at its entry's start. Sectors of 512 bytes.
struct partition {
  std::uint8_t type;
  std::uint32_t start;
  std::uint32_t sectors;
};
void make_mbr_disk(const std::string& disk, const std::vector<partition>& entries,
                   const std::string& volume, std::uint32_t volume_start);

/// One entry of mdir's listing, in the figures that VUX shows too.
struct listed {
  std::string name;
  long long size = 0;  // -1 for a directory
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;

  bool operator==(const listed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const listed& l);

/// What `mdir -a` lists in `directory` ("/", "/SUB") of `image`, in its order (slot order).
std::vector<listed> mdir_listing(const std::string& image, const std::string& directory);

/// The free bytes that mdir reports for `image`.
std::uint64_t mdir_free_bytes(const std::string& image);

/// The number minfo reports after `label` ("sector size: ", "cluster size: ").
std::uint64_t minfo_figure(const std::string& image, const std::string& label);

/// Fills `image` with something of every kind a listing must get right: files of several
/// sizes and dates (one with a long name, LONGFI~1.TXT), one each hidden, system, read-only
/// and without the archive bit, the folders SUB, SUB\DEEP (with INNER.C) and EMPTY, and the
/// label VUXDISK. Host files are made in `folder`.
void fill_sample_volume(const scratch_folder& folder, const std::string& image);

/// Raw file edits for damaging images.
std::vector<std::uint8_t> read_bytes(const std::string& path, std::uint64_t offset,
                                     std::size_t count);
void write_bytes(const std::string& path, std::uint64_t offset,
                 const std::vector<std::uint8_t>& bytes);
void write_le(const std::string& path, std::uint64_t offset, std::uint64_t value, int width);
std::vector<std::uint8_t> read_whole_file(const std::string& path);

/// Where the first directory slot of `image` whose stored name is `stored_name` (11 bytes,
/// blank-padded as stored: "SUB        ") lies. Throws when there is none.
std::uint64_t slot_offset(const std::string& image, const std::string& stored_name);

}  // namespace vux::testing
