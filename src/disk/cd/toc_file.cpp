/*
 * Splits a table of contents into words, then walks them once until the first data track is
 * complete, at the next TRACK or the end of the text. A word that no branch knows is passed over,
 * while a known one with a bad operand ends the walk as damaged. The track's place is settled in
 * two steps: its file gives an offset and perhaps a length, and START, which may come later, moves
 * both only when the track ends.
 */
#include "disk/cd/toc_file.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"

namespace vux {
namespace {

// Compared after each step of the split, so a huge text is given up once it passes this count, not
// after it has been split whole.
constexpr std::size_t max_words = 1 << 20;
const std::string damaged = "a damaged table of contents";

struct toc_word {
  std::string text;
  bool quoted = false;
};

// The words of a table, "//" comments dropped; braces are words of their own.
std::optional<std::vector<toc_word>> toc_words(std::string_view text) {
  std::vector<toc_word> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (text.substr(at, 2) == "//") {
      // Reached only where a word begins, so "a//b" stays one word. A comment on the last line has
      // no break to find, and the text's size ends it.
      at = std::min(text.find('\n', at), text.size());
    } else if (c == '{' || c == '}' || c == ',') {
      words.push_back({std::string(1, c), false});
      ++at;
    } else if (c == '"') {
      toc_word word{{}, true};
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        // Only \" is an escape: its backslash is dropped and its quote kept. Any other backslash
        // stays in the name as written.
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == '"') ++at;
        word.text += text[at];
      }
      ++at;
      words.push_back(std::move(word));
    } else {
      toc_word word;
      while (at < text.size() &&
             std::string_view(" \t\r\n{}\",").find(text[at]) == std::string_view::npos) {
        word.text += text[at++];
      }
      words.push_back(std::move(word));
    }
    if (words.size() > max_words) return std::nullopt;
  }
  return words;
}

bool is(const toc_word& word, std::string_view keyword) {
  return !word.quoted && same_folded(word.text, keyword);
}

// The layout of a TRACK mode; nothing for audio and for modes without 2,048-byte user data.
struct toc_mode {
  std::string_view name;
  std::uint32_t size;
  std::optional<cd_sector_layout> layout;
};
// Null means an unknown name, which read_toc_file takes as damage; a known mode without a layout
// only has its track passed over. The table is static, so the pointer stays good after the return.
const toc_mode* mode_named(const toc_word& word) {
  static const toc_mode modes[] = {
      {"AUDIO", 2352, std::nullopt},
      {"MODE0", 2336, std::nullopt},
      {"MODE1", 2048, cd_cooked_sectors},
      {"MODE1_RAW", 2352, cd_raw_mode1_sectors},
      {"MODE2", 2336, cd_mode2_2336_sectors},
      {"MODE2_FORM1", 2048, cd_cooked_sectors},
      {"MODE2_FORM2", 2324, std::nullopt},
      {"MODE2_FORM_MIX", 2336, cd_mode2_2336_sectors},
      {"MODE2_RAW", 2352, cd_raw_mode2_sectors},
  };
  for (const toc_mode& m : modes) {
    if (is(word, m.name)) return &m;
  }
  return nullptr;
}

// A byte offset "#N".
std::optional<std::uint64_t> offset_of(const toc_word& word) {
  // Sixteen characters leave at most 15 digits after '#', so the value stays below 10^15 and
  // cannot overflow.
  if (word.quoted || word.text.size() < 2 || word.text.size() > 16 || word.text[0] != '#') {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : std::string_view(word.text).substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Takes a bare "0" as no frames and leaves other text to cd_frames_of. A quoted word is never a
// time, so a file's name cannot pass for one.
std::optional<std::uint64_t> frames_of(const toc_word& word) {
  if (word.quoted) return std::nullopt;
  if (word.text == "0") return 0;
  return cd_frames_of(word.text);
}

}  // namespace

bool looks_like_toc_file(std::string_view text) {
  // Only the first word is judged, so a large file of another kind need not be split whole.
  const std::optional<std::vector<toc_word>> words = toc_words(text.substr(0, 4096));
  if (!words || words->empty()) return false;
  for (const char* k : {"CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I", "CATALOG", "CD_TEXT", "TRACK"}) {
    if (is(words->front(), k)) return true;
  }
  return false;
}

cd_sheet_result read_toc_file(std::string_view text) {
  const std::optional<std::vector<toc_word>> parsed = toc_words(text);
  if (!parsed) return {std::nullopt, damaged};
  const std::vector<toc_word>& w = *parsed;
  bool any_track = false;
  const toc_mode* mode = nullptr;      // of the track being read
  std::uint64_t before_file = 0;       // its frames before its file (ZERO, SILENCE)
  std::optional<cd_data_track> track;  // the data track once its file is named
  std::optional<std::uint64_t> start;  // its START
  std::size_t at = 0;
  // Steps past the word it gives. An optional operand is therefore tested through w[at] first, and
  // left for the main loop when it does not fit.
  const auto next = [&]() -> const toc_word* { return at < w.size() ? &w[at++] : nullptr; };
  const auto finish = [&]() -> cd_sheet_result {
    if (!track) return {std::nullopt, damaged};
    if (start && *start > before_file) {
      // START counts from the track's beginning, but the file begins before_file frames later.
      // With START at 150 frames and no ZERO, 2,352-byte sectors move the offset by 352,800 bytes
      // and shorten a given length by 150; with 150 frames of ZERO before the file, nothing is
      // skipped.
      const std::uint64_t skipped = *start - before_file;
      if (track->sectors) {
        if (*track->sectors < skipped) return {std::nullopt, damaged};
        *track->sectors -= skipped;
      }
      track->offset += skipped * track->layout.size;
    }
    return {track, {}};
  };
  while (const toc_word* word = next()) {
    if (is(*word, "CD_TEXT")) {
      // A block of braces, skipped whole.
      int depth = 0;
      // The depth is tested after the word is taken, so that the opening brace can raise it to 1
      // first. Quoted braces are text and do not count.
      do {
        const toc_word* inner = next();
        if (!inner) return {std::nullopt, damaged};
        if (inner->text == "{" && !inner->quoted) ++depth;
        if (inner->text == "}" && !inner->quoted) --depth;
      } while (depth > 0);
      continue;
    }
    if (is(*word, "TRACK")) {
      if (track) return finish();  // the data track ends where the next track begins
      const toc_word* name = next();
      if (!name || !(mode = mode_named(*name))) return {std::nullopt, damaged};
      any_track = true;
      before_file = 0;
      start.reset();
      continue;
    }
    // This comes after CD_TEXT and TRACK, which count in any track. The other words of a track
    // without a layout, its file's name and times among them, pass here one by one.
    if (!mode || !mode->layout) continue;  // the header, and tracks of audio
    const bool data_file = is(*word, "DATAFILE");
    if (is(*word, "ZERO") || is(*word, "SILENCE")) {
      // ZERO [mode] length: frames of the track that no file holds.
      const toc_word* length = next();
      // A first operand that is not a time is taken for the mode, and the length must then follow
      // it.
      if (length && !frames_of(*length)) length = next();
      const std::optional<std::uint64_t> frames = length ? frames_of(*length) : std::nullopt;
      if (!frames) return {std::nullopt, damaged};
      // Frames after the file do not change where it begins in the track.
      if (!track) before_file += *frames;
    } else if (is(*word, "START")) {
      if (at < w.size() && frames_of(w[at])) {
        start = frames_of(w[at++]);
      } else {
        // Equal to before_file, so finish skips nothing.
        start = before_file;
      }
    } else if ((data_file || is(*word, "FILE")) && !track) {
      const toc_word* name = next();
      if (!name || !name->quoted) return {std::nullopt, damaged};
      cd_data_track found{name->text, 0, std::nullopt, *mode->layout};
      if (at < w.size() && offset_of(w[at])) found.offset = *offset_of(w[at++]);
      if (!data_file) {
        // FILE "name" [#offset] start [length]
        const std::optional<std::uint64_t> first = at < w.size() ? frames_of(w[at]) : std::nullopt;
        if (!first) return {std::nullopt, damaged};
        ++at;
        // The start time counts sectors from "#N": in MODE1, #100 and a start of 10 frames give
        // 100 + 10 * 2,048 = 20,580.
        found.offset += *first * mode->size;
      }
      if (at < w.size() && frames_of(w[at])) found.sectors = frames_of(w[at++]);
      if (found.sectors == std::uint64_t{0}) found.sectors.reset();  // 0: to the end
      track = std::move(found);
    }
  }
  if (track) return finish();
  return {std::nullopt, any_track ? "a table of contents with no data track" : damaged};
}

}  // namespace vux
