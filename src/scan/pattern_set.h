#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vux {

/// A list of file specifications or exclusion patterns, matched against an entry in time
/// that does not grow with the names in it: a pattern without "*" or "?" can only match a
/// name equal to it but for case, so those are looked up in a hash set, and only the patterns
/// with wildcards are tried one by one. Matches as pattern_matches() over every pattern does.
class pattern_set {
 public:
  /// REQUIRES: `patterns` outlives the set.
  explicit pattern_set(const std::vector<std::string>& patterns);

  /// True when one of the patterns matches the 8.3 name `name` or the long name `long_name`
  /// (empty when the entry has none).
  bool matches(std::string_view name, std::string_view long_name) const;

 private:
  struct folded_hash {
    std::size_t operator()(std::string_view text) const;
  };
  struct folded_equal {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::unordered_set<std::string_view, folded_hash, folded_equal> plain_;
  std::vector<std::string_view> wild_;
};

}  // namespace vux
