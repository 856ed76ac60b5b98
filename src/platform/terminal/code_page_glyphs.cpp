/*
 * Converts the bytes 0x80 to 0xFF through iconv once, while of() builds an object, and afterwards
 * answers from the stored UTF-8 strings. An empty entry in high_ means the code page 437 glyph, so
 * a default-constructed object works with no conversion at all. append_translated() asks glyph()
 * for each high byte and copies the stretches between them.
 */
#include "platform/terminal/code_page_glyphs.h"

#include <iconv.h>

#include <cerrno>

#include "platform/code_pages.h"
#include "platform/terminal/cp437.h"

namespace vux {
namespace {

// The UTF-8 text of `byte` in the iconv charset `charset`, or nothing.
std::optional<std::string> converted(iconv_t to_utf8, std::uint8_t byte) {
  char in = static_cast<char>(byte);
  char out[8];
  char* in_at = &in;
  std::size_t in_left = 1;
  char* out_at = out;
  std::size_t out_left = sizeof out;
  iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for each byte
  // A byte that iconv takes without writing anything counts as unconverted too.
  if (iconv(to_utf8, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0 || out_at == out) {
    return std::nullopt;
  }
  std::string text(out, static_cast<std::size_t>(out_at - out));
  // A control code would act on the terminal.
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x20 || first == 0x7F) return std::nullopt;
  if (text.size() == 2 && first == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
    return std::nullopt;  // C1 controls, U+0080-U+009F
  }
  return text;
}

}  // namespace

code_page_glyphs::code_page_glyphs() = default;

std::optional<code_page_glyphs> code_page_glyphs::of(int code_page) {
  code_page_glyphs glyphs;
  if (code_page == default_code_page) return glyphs;
  const std::string charset = "CP" + std::to_string(code_page);
  const iconv_t to_utf8 = iconv_open("UTF-8", charset.c_str());
  if (to_utf8 == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  glyphs.code_page_ = code_page;
  for (std::size_t i = 0; i < glyphs.high_.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(0x80 + i);
    glyphs.high_[i] = converted(to_utf8, byte).value_or(std::string(cp437_glyph(byte)));
  }
  iconv_close(to_utf8);
  return glyphs;
}

std::string_view code_page_glyphs::glyph(std::uint8_t byte) const {
  // The table starts at 0x80, so byte 0xD8 reads entry 0x58. The range test must come first: a
  // lower byte would index outside the array.
  if (byte < 0x80 || high_[byte - 0x80].empty()) return cp437_glyph(byte);
  return high_[byte - 0x80];
}

void code_page_glyphs::append_translated(std::string& out, std::string_view text) const {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x80) continue;
    // Copies the run before this byte, which may be empty. For 9A 4E D8 the runs are "" and "N",
    // and plain ends at 3.
    out.append(text.substr(plain, i - plain));
    out.append(glyph(byte));
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

}  // namespace vux
