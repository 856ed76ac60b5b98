/*
 * Goes from a CD sheet to the user data of its first data track. cd_sheet_kind_of picks the kind
 * from the start of the file, and open_cd_sheet reads the whole sheet, has the reader for that
 * kind find the track, opens the track file through the caller's open_beside and passes both to
 * cd_track_source. Only the last part of a recorded name reaches open_beside, so a sheet cannot
 * lead to another folder.
 */
#include "disk/cd/cd_sheet.h"

#include <algorithm>
#include <vector>

#include "disk/cd/cd_sectors.h"
#include "disk/cd/clone_cd.h"
#include "disk/cd/cue_sheet.h"
#include "disk/cd/toc_file.h"

namespace vux {
namespace {

// A sheet is text of a few kilobytes; more is no sheet.
constexpr std::uint64_t max_sheet_bytes = 1 << 20;

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The CloneCD image beside a sheet "NAME.ccd": "NAME.img", in the case of the sheet's end.
std::vector<std::string> clone_cd_images(std::string_view sheet_name) {
  // Without a dot, rfind gives npos and substr keeps the whole name. "GAME.CCD" tries "GAME.IMG"
  // first; any other ending, such as ".Ccd", tries ".img" first.
  const std::size_t dot = sheet_name.rfind('.');
  const std::string base(sheet_name.substr(0, dot));
  const bool upper = dot != std::string_view::npos && sheet_name.substr(dot) == ".CCD";
  return upper ? std::vector<std::string>{base + ".IMG", base + ".img"}
               : std::vector<std::string>{base + ".img", base + ".IMG"};
}

}  // namespace

cd_sheet_kind cd_sheet_kind_of(std::span<const std::uint8_t> head) {
  // A NUL byte rules out text before the sheet tests run.
  if (std::find(head.begin(), head.end(), 0) != head.end()) return cd_sheet_kind::none;
  const std::string_view text = as_text(head);
  if (looks_like_clone_cd(text)) return cd_sheet_kind::clone_cd;
  if (looks_like_cue_sheet(text)) return cd_sheet_kind::cue;
  if (looks_like_toc_file(text)) return cd_sheet_kind::toc;
  return cd_sheet_kind::none;
}

std::string last_name_part(std::string_view name) {
  // Both separators count on every platform: "C:\cd\a.bin" gives "a.bin", and a name that ends in
  // a separator gives an empty one.
  const std::size_t cut = name.find_last_of("/\\");
  std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  if (last == "." || last == "..") last = {};
  return std::string(last);
}

opened<byte_source> open_cd_sheet(const byte_source& sheet, cd_sheet_kind kind,
                                  std::string_view sheet_name, const beside_opener& open_beside) {
  // Checked before the buffer is allocated, so the file's size cannot ask for more than 1 MiB.
  if (sheet.size() > max_sheet_bytes) return {nullptr, "a CD sheet too large to be one"};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sheet.size()));
  if (!sheet.read(0, bytes)) return {nullptr, "cannot be read"};
  const std::string_view text = as_text(bytes);
  // Any kind but cue and toc, none included, goes to the CloneCD reader.
  const cd_sheet_result read = kind == cd_sheet_kind::cue   ? read_cue_sheet(text)
                               : kind == cd_sheet_kind::toc ? read_toc_file(text)
                                                            : read_clone_cd(text);
  if (!read.track) return {nullptr, read.problem};
  std::unique_ptr<byte_source> file;
  std::string named;
  if (kind == cd_sheet_kind::clone_cd) {
    const std::vector<std::string> images = clone_cd_images(last_name_part(sheet_name));
    for (const std::string& image : images) {
      if ((file = open_beside(image))) break;
    }
    // The message below names the first candidate only, even though both were tried.
    named = images.front();
  } else {
    named = last_name_part(read.track->file);
    if (!named.empty()) file = open_beside(named);
  }
  if (!file) {
    return {nullptr, named.empty() ? "a CD sheet whose data track names no file"
                                   : "its track file " + named + " is not beside it"};
  }
  return cd_track_source(std::move(file), *read.track);
}

}  // namespace vux
