#include "platform/host_text.h"

#include <locale.h>
#include <wchar.h>

#include <optional>

namespace vux {
namespace {

constexpr int most_marks = 8;  // combining marks kept with one character; more stand alone

struct decoded {
  char32_t code = 0;
  std::size_t bytes = 0;
};

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The UTF-8 character at the start of `text`: the shortest form only, no surrogates, none
// past U+10FFFF.
std::optional<decoded> decode_utf8(std::string_view text) {
  const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  char32_t code = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  if (at(1) < second_low || at(1) > second_high) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(at(i))) return std::nullopt;
    code = (code << 6) | (at(i) & 0x3F);
  }
  return decoded{code, length};
}

// Characters a terminal may take as a control, or use to reorder or split what it shows:
// C1 controls, the soft hyphen, zero-width and joining marks, direction marks and
// overrides, line and paragraph separators, the byte order mark, interlinear annotations.
bool steers_the_terminal(char32_t code) {
  return code < 0xA0 || code == 0xAD || code == 0x61C || code == 0x180E ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

// The columns of a character when the C library knows no UTF-8: marks take none, the wide
// East Asian blocks two.
int fallback_width(char32_t code) {
  if ((code >= 0x300 && code <= 0x36F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
      (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
      (code >= 0xFE20 && code <= 0xFE2F)) {
    return 0;
  }
  const bool wide = (code >= 0x1100 && code <= 0x115F) || code == 0x2329 || code == 0x232A ||
                    (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE10 && code <= 0xFE19) || (code >= 0xFE30 && code <= 0xFE6F) ||
                    (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6) ||
                    (code >= 0x1F300 && code <= 0x1F64F) || (code >= 0x1F900 && code <= 0x1F9FF) ||
                    (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The columns a terminal gives the character, as the C library's UTF-8 tables tell it
// whatever the process's own locale: -1 for one it does not draw.
int code_width(char32_t code) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (utf8 == nullptr) return fallback_width(code);
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(code));
  uselocale(previous);
  return width;
}

// The character at the start of `text` when it may be drawn as it is, and its width.
std::optional<decoded> drawable(std::string_view text, int& width) {
  const std::optional<decoded> character = decode_utf8(text);
  if (!character || steers_the_terminal(character->code)) return std::nullopt;
  width = code_width(character->code);
  if (width < 0 || width > 2) return std::nullopt;
  return character;
}

}  // namespace

host_glyph next_host_glyph(std::string_view text) {
  host_glyph glyph;
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x20 || first >= 0x7F) {
    int width = 0;
    const std::optional<decoded> base = drawable(text, width);
    // A mark with nothing to sit on would join whatever the screen shows before it.
    if (!base || width == 0) return glyph;
    glyph = {base->bytes, width, true};
  }
  // Marks after a letter, as names written in decomposed form have them ("e" and U+0301).
  for (int marks = 0; marks < most_marks && glyph.bytes < text.size(); ++marks) {
    int mark_width = 0;
    const std::optional<decoded> mark = drawable(text.substr(glyph.bytes), mark_width);
    if (!mark || mark_width != 0) break;
    glyph.bytes += mark->bytes;
    glyph.as_text = true;
  }
  return glyph;
}

std::size_t character_bytes(std::string_view text) {
  const std::optional<decoded> character = decode_utf8(text);
  return character ? character->bytes : 1;
}

std::size_t host_text_fit(std::string_view text, int columns) {
  std::size_t fit = 0;
  int used = 0;
  while (fit < text.size()) {
    const host_glyph glyph = next_host_glyph(text.substr(fit));
    if (used + glyph.width > columns) break;
    used += glyph.width;
    fit += glyph.bytes;
  }
  return fit;
}

}  // namespace vux
