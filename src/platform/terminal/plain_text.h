#pragma once

#include <string>
#include <string_view>

namespace vux {

class code_page_glyphs;

/// True when the locale that LC_ALL, LC_CTYPE and LANG name (the first one not empty) writes
/// UTF-8, as "C.UTF-8" and "en_GB.utf8" do.
bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

/// Appends `text` as a terminal that takes no control sequences (TERM=dumb) is to get it:
/// line feeds, carriage returns and printable ASCII as they are, every other byte as its code
/// page 437 glyph in UTF-8, or as '?' when the terminal does not show UTF-8. So no byte of a
/// name can act as a control.
/// The bytes above 127 show as `glyphs` gives them when given (the code page of the names).
void append_plain_terminal_text(std::string& out, std::string_view text, bool utf8,
                                const code_page_glyphs* glyphs = nullptr);

}  // namespace vux
