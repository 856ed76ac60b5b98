#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vux {

/// What each byte of DOS text shows as in UTF-8 under one code page: printable ASCII as
/// itself, the control codes as their code page 437 pictures, and the bytes 128-255 as the
/// characters the code page gives them, read once from the C library's iconv. No byte acts
/// as a terminal control.
class code_page_glyphs {
 public:
  /// The glyphs of code page 437, which need no iconv.
  code_page_glyphs();

  /// The glyphs of DOS code page `code_page` (see platform/code_pages.h); nothing when iconv
  /// cannot convert from it here. A byte the code page leaves undefined shows as its code page
  /// 437 glyph.
  static std::optional<code_page_glyphs> of(int code_page);

  int code_page() const { return code_page_; }

  std::string_view glyph(std::uint8_t byte) const;

  /// Appends `text` with every byte above 127 as its character; the rest as they are.
  void append_translated(std::string& out, std::string_view text) const;

 private:
  int code_page_ = 437;
  std::array<std::string, 128> high_;  // 80h-FFh; empty: code page 437's
};

}  // namespace vux
