#pragma once

#include <string_view>

namespace vux {

class code_page_glyphs;

/// Where standard output goes when it is the screen: the screen model, which draws it.
class screen_text_sink {
 public:
  virtual ~screen_text_sink() = default;
  virtual void write_text(std::string_view text) = 0;
  /// Text taken from the host: no byte acts as a control, valid UTF-8 shows as it is.
  virtual void write_host_text(std::string_view text) = 0;
  virtual void flush() = 0;

  /// Makes the next text start on a clean line: a newline unless the cursor stands at the
  /// start of a blank row.
  virtual void start_clean_line() = 0;

  /// Called before a key is awaited (true) and once it came (false): sets up what a signal
  /// meanwhile leaves on the screen, or drops it.
  virtual void key_wait(bool waiting) = 0;

  /// Draws the bytes of DOS text (not host text) from now on as `glyphs` gives them; null:
  /// code page 437. REQUIRES: `glyphs` outlives its use.
  virtual void set_glyphs(const code_page_glyphs* glyphs) { static_cast<void>(glyphs); }
};

}  // namespace vux
