/*
 * Finds the first data track of a CloneCD sheet in two passes. read_clone_cd first gathers the
 * ENTRY and TRACK sections from the lines, then orders the tracks by number and takes the first
 * that holds data. It needs all the entries before it can choose, because a track's end is the
 * start of the next one or the lead-out.
 */
#include "disk/cd/clone_cd.h"

#include <map>
#include <optional>
#include <string>

#include "disk/cd/sheet_text.h"
#include "platform/ascii.h"

namespace vux {
namespace {

const std::string damaged = "a damaged CloneCD sheet";
constexpr int lead_out = 0xA2;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A value as CloneCD writes it: decimal, or hexadecimal after "0x"; negative for PLBA.
std::optional<std::int64_t> number_of(std::string_view text) {
  bool negative = false;
  if (text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Twelve digits stay well inside 64 bits even in hexadecimal (48 bits), so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    const char u = ascii_upper(c);
    int digit = 0;
    if (u >= '0' && u <= '9') {
      digit = u - '0';
    } else if (base == 16 && u >= 'A' && u <= 'F') {
      digit = u - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
  }
  return negative ? -value : value;
}

struct toc_entry {
  std::optional<std::int64_t> point, adr, control, plba;
};

}  // namespace

bool looks_like_clone_cd(std::string_view text) {
  for (const std::string_view line : sheet_lines(text)) {
    const std::string_view t = trimmed(line);
    // The first line that is not blank decides alone.
    if (t.empty()) continue;
    return same_folded(t, "[CloneCD]");
  }
  return false;
}

cd_sheet_result read_clone_cd(std::string_view text) {
  std::map<std::string, toc_entry> entries;    // by section name
  std::map<std::int64_t, std::int64_t> modes;  // [TRACK n] MODE=
  std::string section;
  bool scrambled = false;
  for (const std::string_view line : sheet_lines(text)) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.starts_with(';')) continue;
    if (t.starts_with('[')) {
      if (!t.ends_with(']')) return {std::nullopt, damaged};
      // Section names and keys are upper-cased here, so the comparisons below use capitals
      // whatever the sheet's case.
      section = upper_cased(trimmed(t.substr(1, t.size() - 2)));
      continue;
    }
    const std::size_t equals = t.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key = upper_cased(trimmed(t.substr(0, equals)));
    const std::optional<std::int64_t> value = number_of(trimmed(t.substr(equals + 1)));
    if (section == "DISC" && key == "DATATRACKSSCRAMBLED") scrambled = value.value_or(0) != 0;
    if (section.starts_with("ENTRY ")) {
      // Bounds the memory a sheet can claim. Once 1,001 entries exist a new section is refused,
      // while lines for a known one still count.
      if (entries.size() > 1000 && !entries.contains(section)) return {std::nullopt, damaged};
      toc_entry& e = entries[section];
      // A value that is no number leaves its field empty, and an entry without a point or PLBA is
      // skipped later.
      if (key == "POINT") e.point = value;
      if (key == "ADR") e.adr = value;
      if (key == "CONTROL") e.control = value;
      if (key == "PLBA") e.plba = value;
    }
    if (section.starts_with("TRACK ") && key == "MODE" && value) {
      // The number follows the six characters of "TRACK ". A section whose number does not parse
      // is passed over.
      if (const auto number = number_of(trimmed(std::string_view(section).substr(6)))) {
        modes[*number] = *value;
      }
    }
  }
  if (scrambled) return {std::nullopt, "a CloneCD image whose data tracks are scrambled"};
  // The tracks by number, with where each begins and whether it holds data.
  std::map<std::int64_t, std::pair<std::int64_t, bool>> tracks;
  std::optional<std::int64_t> end;
  // The entries come in the order of their names, "ENTRY 10" before "ENTRY 2". Keying tracks by
  // point restores the track order that the search for a track's end relies on.
  for (const auto& [name, e] : entries) {
    // An entry with no ADR counts as ADR 1; other values do not describe a track's start.
    if (!e.point || !e.plba || e.adr.value_or(1) != 1) continue;
    if (*e.point == lead_out) {
      end = e.plba;
    } else if (*e.point >= 1 && *e.point <= 99) {
      // Bit 0x04 of control marks data. emplace keeps the first entry when a track number is
      // repeated.
      tracks.emplace(*e.point, std::pair{*e.plba, (e.control.value_or(0) & 0x04) != 0});
    }
  }
  if (tracks.empty()) return {std::nullopt, damaged};
  for (auto t = tracks.begin(); t != tracks.end(); ++t) {
    const auto mode = modes.find(t->first);
    // A MODE line outweighs the control bit: mode 0 is audio even if the bit is set.
    const bool data = mode != modes.end() ? mode->second != 0 : t->second.second;
    if (!data) continue;
    const std::int64_t first = t->second.first;
    const auto after = std::next(t);
    // With track 1 at PLBA 0 and track 2 at 750, track 1 has 750 sectors. The last track ends at
    // the lead-out, if the sheet has one.
    const std::optional<std::int64_t> last = after != tracks.end() ? after->second.first : end;
    // Keeps the casts to unsigned below from turning a negative value into a huge one.
    if (first < 0 || (last && *last < first)) return {std::nullopt, damaged};
    cd_data_track track{
        {},
        static_cast<std::uint64_t>(first) * 2352,
        std::nullopt,
        mode != modes.end() && mode->second == 2 ? cd_raw_mode2_sectors : cd_raw_mode1_sectors};
    // With no known end, sectors stays empty and the track runs to the end of the image.
    if (last) track.sectors = static_cast<std::uint64_t>(*last - first);
    return {track, {}};
  }
  return {std::nullopt, "a CloneCD sheet with no data track"};
}

}  // namespace vux
