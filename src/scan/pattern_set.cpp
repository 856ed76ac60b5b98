#include "scan/pattern_set.h"

#include "platform/ascii.h"
#include "scan/scan_entries.h"

namespace vux {

std::size_t pattern_set::folded_hash::operator()(std::string_view text) const {
  std::size_t hash = 14695981039346656037u;  // FNV-1a over the folded bytes
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(ascii_upper(c))) * 1099511628211u;
  }
  return hash;
}

bool pattern_set::folded_equal::operator()(std::string_view a, std::string_view b) const {
  return same_folded(a, b);
}

pattern_set::pattern_set(const std::vector<std::string>& patterns) {
  plain_.reserve(patterns.size());
  for (const std::string& pattern : patterns) {
    // Both matchers take such a pattern for the name equal to it but for case, and an empty
    // one for no name.
    if (pattern.find_first_of("*?") == std::string::npos) {
      if (!pattern.empty()) plain_.insert(pattern);
    } else {
      wild_.push_back(pattern);
    }
  }
}

bool pattern_set::matches(std::string_view name, std::string_view long_name) const {
  if (!plain_.empty() && ((!name.empty() && plain_.contains(name)) ||
                          (!long_name.empty() && plain_.contains(long_name)))) {
    return true;
  }
  for (const std::string_view pattern : wild_) {
    if (pattern_matches(pattern, name, long_name)) return true;
  }
  return false;
}

}  // namespace vux
