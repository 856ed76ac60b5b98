#include "platform/find_filter.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/file_entry.h"

namespace vux {
namespace {

// Fills a field of `width` from `text`, blank-padded, "*" turning the rest into "?".
void fill_field(std::string_view text, char* field, std::size_t width) {
  std::fill_n(field, width, ' ');
  for (std::size_t i = 0; i < width && i < text.size(); ++i) {
    if (text[i] == '*') {
      std::fill(field + i, field + width, '?');
      return;
    }
    field[i] = ascii_upper(text[i]);
  }
}

// The two fields of a name or a pattern. "." and ".." are bases of their own.
void split_fields(std::string_view text, char* fields) {
  const std::size_t dot = text == "." || text == ".." ? std::string_view::npos : text.find('.');
  fill_field(text.substr(0, dot), fields, 8);
  fill_field(dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1), fields + 8,
             3);
}

}  // namespace

name_pattern::name_pattern(std::string_view pattern) : empty_(pattern.empty()) {
  split_fields(pattern, fields_);
  takes_all_ = !empty_ && std::all_of(fields_, fields_ + 11, [](char c) { return c == '?'; });
}

bool name_pattern::matches(std::string_view name) const {
  if (takes_all_ || empty_) return takes_all_;
  char fields[11];
  split_fields(name, fields);
  for (int i = 0; i < 11; ++i) {
    if (fields_[i] != '?' && fields_[i] != fields[i]) return false;
  }
  return true;
}

bool mask_admits(std::uint8_t mask, std::uint8_t attr) {
  constexpr std::uint8_t asked_for = attr_hidden | attr_system | attr_directory | attr_volume_label;
  return (attr & asked_for & ~mask) == 0;
}

}  // namespace vux
