/*
 * Tells from locale names whether text is written in UTF-8, and rewrites arbitrary bytes so that
 * only line breaks and printable ASCII pass unchanged.
 */
#include "platform/terminal/plain_text.h"

#include <cstdint>

#include "platform/terminal/code_page_glyphs.h"
#include "platform/terminal/cp437.h"

namespace vux {
namespace {

bool names_utf8(std::string_view locale) {
  std::string lowered;
  for (const char c : locale) {
    // Different spellings meet in one form: "en_GB.UTF-8" becomes "engb.utf8".
    if (c != '-' && c != '_') lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return lowered.find("utf8") != std::string::npos;
}

}  // namespace

bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  for (const std::string_view locale : {lc_all, lc_ctype, lang}) {
    // The first name set decides even against later ones: LC_ALL "C" outweighs LANG "en_US.UTF-8".
    if (!locale.empty()) return names_utf8(locale);
  }
  return false;
}

void append_plain_terminal_text(std::string& out, std::string_view text, bool utf8,
                                const code_page_glyphs* glyphs) {
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    // 0x7F is left out because DEL is a control too.
    if (code == '\n' || code == '\r' || (code >= 0x20 && code < 0x7F)) {
      out += byte;
    } else if (utf8) {
      out += glyphs != nullptr ? glyphs->glyph(code) : cp437_glyph(code);
    } else {
      out += '?';
    }
  }
}

}  // namespace vux
