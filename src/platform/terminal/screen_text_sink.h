#pragma once

#include <string_view>

namespace vux {

/// Where standard output goes when it is the screen: the screen model, which draws it.
class screen_text_sink {
 public:
  virtual ~screen_text_sink() = default;
  virtual void write_text(std::string_view text) = 0;
  /// Text taken from the host: no byte acts as a control, valid UTF-8 shows as it is.
  virtual void write_host_text(std::string_view text) = 0;
  virtual void flush() = 0;
};

}  // namespace vux
