/*
 * Finds the first data track of a cue sheet and the byte where it begins. read_cue_sheet first
 * collects the FILE, TRACK and INDEX lines in order, each line belonging to the last FILE or TRACK
 * before it. It then walks the tracks, adding up bytes from frames, since index times count frames
 * but sectors differ in size from track to track. Audio tracks are kept for that sum although they
 * are never the result.
 */
#include "disk/cd/cue_sheet.h"

#include <optional>
#include <vector>

#include "disk/cd/sheet_text.h"

namespace vux {
namespace {

constexpr std::size_t max_tracks = 99;
const std::string damaged = "a damaged cue sheet";

struct cue_track {
  std::size_t file = 0;                    // which FILE it is in
  std::optional<cd_sector_layout> layout;  // nothing for audio and other tracks not of data
  std::uint32_t size = 2352;               // bytes a sector in the file
  std::optional<std::uint64_t> first;      // the frame of its first index in the file
  std::optional<std::uint64_t> start;      // of INDEX 01
};

// The sector size and, for a track of data, the layout of a TRACK mode.
bool read_mode(std::string_view mode, cue_track& track) {
  const struct {
    std::string_view name;
    std::uint32_t size;
    std::optional<cd_sector_layout> layout;
  } modes[] = {
      {"AUDIO", 2352, std::nullopt},
      {"CDG", 2448, std::nullopt},
      {"MODE1/2048", 2048, cd_cooked_sectors},
      {"MODE1/2352", 2352, cd_raw_mode1_sectors},
      {"MODE2/2048", 2048, cd_cooked_sectors},
      {"MODE2/2324", 2324, std::nullopt},
      {"MODE2/2336", 2336, cd_mode2_2336_sectors},
      {"MODE2/2352", 2352, cd_raw_mode2_sectors},
      {"CDI/2336", 2336, cd_mode2_2336_sectors},
      {"CDI/2352", 2352, cd_raw_mode2_sectors},
  };
  // Matched as a keyword, so "mode1/2352" in small letters is found too.
  for (const auto& m : modes) {
    if (!is_keyword({std::string(mode), false}, m.name)) continue;
    track.size = m.size;
    // An empty layout still counts as a mode that was read: such a track takes up room in the file
    // but is passed over as data.
    track.layout = m.layout;
    return true;
  }
  return false;
}

}  // namespace

bool looks_like_cue_sheet(std::string_view text) {
  bool first = true;
  bool file = false;
  for (const std::string_view line : sheet_lines(text)) {
    const std::vector<sheet_word> words = sheet_words(line);
    if (words.empty()) continue;
    const sheet_word& key = words.front();
    if (first) {
      first = false;
      bool opens = false;
      for (const char* k :
           {"REM", "FILE", "CATALOG", "TITLE", "PERFORMER", "SONGWRITER", "CDTEXTFILE"}) {
        opens = opens || is_keyword(key, k);
      }
      if (!opens) return false;
    }
    if (is_keyword(key, "FILE")) file = true;
    // The first TRACK line settles the answer, so a FILE line after it does not help.
    if (is_keyword(key, "TRACK")) return file;
  }
  return false;
}

cd_sheet_result read_cue_sheet(std::string_view text) {
  std::vector<std::string> files;
  std::vector<cue_track> tracks;
  for (const std::string_view line : sheet_lines(text)) {
    const std::vector<sheet_word> words = sheet_words(line);
    if (words.empty()) continue;
    const sheet_word& key = words.front();
    if (is_keyword(key, "FILE")) {
      // FILE name type; an unquoted name may hold blanks, the type is the last word.
      if (words.size() < 3) return {std::nullopt, damaged};
      std::string name = words[1].text;
      // Stops before the last word, the type: "FILE my game.bin BINARY" gives "my game.bin".
      for (std::size_t i = 2; i + 1 < words.size(); ++i) name += " " + words[i].text;
      files.push_back(std::move(name));
    } else if (is_keyword(key, "TRACK")) {
      if (files.empty() || words.size() < 3 || tracks.size() == max_tracks) {
        return {std::nullopt, damaged};
      }
      cue_track track;
      // A track belongs to the latest FILE; files is not empty here, so the index is valid.
      track.file = files.size() - 1;
      if (!read_mode(words[2].text, track)) return {std::nullopt, damaged};
      tracks.push_back(track);
    } else if (is_keyword(key, "INDEX")) {
      if (tracks.empty() || words.size() < 3) return {std::nullopt, damaged};
      const std::optional<std::uint64_t> frame = cd_frames_of(words[2].text);
      const std::string& number = words[1].text;
      if (!frame || number.empty() || number.size() > 2 ||
          number.find_first_not_of("0123456789") != std::string::npos) {
        return {std::nullopt, damaged};
      }
      cue_track& track = tracks.back();
      // The first INDEX line of a track, whatever its number, marks where the track's part of the
      // file begins. Repeated lines do not change it or the start.
      if (!track.first) track.first = frame;
      if ((number == "1" || number == "01") && !track.start) track.start = frame;
    }
  }
  // The byte where each track begins follows from the one before it in the same file.
  std::uint64_t at_frame = 0;
  std::uint64_t at_byte = 0;
  std::uint32_t size = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    cue_track& t = tracks[i];
    // Each track up to the data track needs an INDEX 01, at or after its first index. Later tracks
    // are not checked here, as the loop returns before it reaches them.
    if (!t.first || !t.start || *t.start < *t.first) return {std::nullopt, damaged};
    // Index times start again at zero in each file. Frames before the first index are counted in
    // that track's own sector size.
    if (i == 0 || tracks[i - 1].file != t.file) {
      at_frame = 0;
      at_byte = 0;
      size = t.size;
    }
    if (*t.first < at_frame) return {std::nullopt, damaged};
    // The frames since the previous track's first index belong to that track, so its size applies:
    // audio at frame 0 and data at frame 75 put the data at 75 * 2,352 = 176,400.
    const std::uint64_t begins = at_byte + (*t.first - at_frame) * size;
    // The pregap is in the track's own sectors: 150 frames of MODE2/2336 add 350,400 bytes.
    const std::uint64_t data = begins + (*t.start - *t.first) * t.size;
    if (t.layout) {
      cd_data_track track{files[t.file], data, std::nullopt, *t.layout};
      if (i + 1 < tracks.size() && tracks[i + 1].file == t.file) {
        const std::optional<std::uint64_t> next = tracks[i + 1].first;
        // The next track has not been through the checks above, so its first index may be missing.
        if (!next || *next < *t.start) return {std::nullopt, damaged};
        // The end is the next track's first index, not its INDEX 01: with INDEX 00 at 00:10:00, a
        // track from frame 0 has 750 sectors.
        track.sectors = *next - *t.start;
      }
      return {track, {}};
    }
    // Moves the base to this track, so that the next one is measured from here in this track's
    // sector size.
    at_frame = *t.first;
    at_byte = begins;
    size = t.size;
  }
  return {std::nullopt, tracks.empty() ? damaged : "a cue sheet with no data track"};
}

}  // namespace vux
