#include "platform/short_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/ascii.h"

namespace vux {
namespace {

constexpr int max_tail_digits = 7;  // "~" and seven digits fill the eight characters of a base

bool refused_in_short_name(unsigned char c) {
  if (c < 32 || c > 127) return true;
  return std::strchr("\"*+,/:;<=>?[\\]| .", c) != nullptr;
}

void set_text(short_name& name, std::string_view text) {
  std::memset(name.text, 0, sizeof name.text);
  std::memcpy(name.text, text.data(), std::min(text.size(), sizeof name.text - 1));
}

// The parts of an alias that do not depend on its tail.
struct alias_stem {
  std::string base;  // 1-6 characters
  std::string extension;  // 0-3 characters
};

alias_stem make_stem(std::string_view host_name) {
  std::string text;
  text.reserve(host_name.size());
  for (const char c : host_name) {
    if (c != ' ') text.push_back(c);
  }
  text.erase(0, text.find_first_not_of('.'));
  for (char& c : text) {
    if (c == '.') continue;
    c = refused_in_short_name(static_cast<unsigned char>(c)) ? '_' : ascii_upper(c);
  }
  alias_stem stem;
  stem.base = text.substr(0, std::min<std::size_t>(text.find('.'), 6));
  if (stem.base.empty()) stem.base.push_back('_');  // nothing but dots and spaces
  const std::size_t last_dot = text.rfind('.');
  if (last_dot != std::string::npos) stem.extension = text.substr(last_dot + 1, 3);
  return stem;
}

int digit_count(std::uint32_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// How much of the base stands before a tail of `digits` digits.
std::size_t kept_base(const alias_stem& stem, int digits) {
  return std::min<std::size_t>(stem.base.size(), 7 - digits);
}

std::string alias_text(const alias_stem& stem, std::uint32_t tail) {
  std::string text = stem.base.substr(0, kept_base(stem, digit_count(tail)));
  text += '~';
  text += std::to_string(tail);
  if (!stem.extension.empty()) {
    text += '.';
    text += stem.extension;
  }
  return text;
}

// Every character of a stem is 1-127, so the kept base (at most six) and the extension
// (at most three) pack into 63 bits, seven bits a character, unused places zero.
std::uint64_t family_key(const alias_stem& stem, std::size_t kept) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    key = key << 7 | (i < kept ? static_cast<unsigned char>(stem.base[i]) : 0u);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    key = key << 7 |
          (i < stem.extension.size() ? static_cast<unsigned char>(stem.extension[i]) : 0u);
  }
  return key;
}

std::uint64_t text_hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

std::size_t table_capacity(std::size_t count) {
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  return capacity;
}

// The short names given out so far, as indices into the result; open addressing, sized once
// for every name of the folder.
class taken_names {
 public:
  taken_names(const std::vector<short_name>& names)
      : names_(names), slots_(table_capacity(names.size()), 0) {}

  // The slot holding `text`, or the empty slot where it would go.
  std::uint32_t& slot_for(std::string_view text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = text_hash(text) & mask;; at = (at + 1) & mask) {
      std::uint32_t& slot = slots_[at];
      if (slot == 0 || names_[slot - 1].view() == text) return slot;
    }
  }

  static std::uint32_t id_of(std::size_t index) { return static_cast<std::uint32_t>(index + 1); }
  static std::size_t index_of(std::uint32_t slot) { return slot - 1; }

 private:
  const std::vector<short_name>& names_;
  std::vector<std::uint32_t> slots_;  // 0 empty, else index + 1
};

// The next tail to try for each family of aliases (same kept base, same extension), so that
// a thousand names alike cost a thousand steps, not a million.
class tail_counters {
 public:
  std::uint32_t& next_tail(std::uint64_t key) {
    if ((count_ + 1) * 2 > keys_.size()) grow();
    const std::uint64_t stored = key | used_bit;
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t at = spread(key) & mask;; at = (at + 1) & mask) {
      if (keys_[at] == stored) return tails_[at];
      if (keys_[at] == 0) {
        keys_[at] = stored;
        tails_[at] = 1;
        ++count_;
        return tails_[at];
      }
    }
  }

 private:
  static constexpr std::uint64_t used_bit = 1ull << 63;

  static std::size_t spread(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20);
  }

  void grow() {
    std::vector<std::uint64_t> old_keys(std::max<std::size_t>(16, keys_.size() * 2), 0);
    std::vector<std::uint32_t> old_tails(old_keys.size(), 0);
    old_keys.swap(keys_);
    old_tails.swap(tails_);
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = 0; i < old_keys.size(); ++i) {
      if (old_keys[i] == 0) continue;
      std::size_t at = spread(old_keys[i] & ~used_bit) & mask;
      while (keys_[at] != 0) at = (at + 1) & mask;
      keys_[at] = old_keys[i];
      tails_[at] = old_tails[i];
    }
  }

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> tails_;
  std::size_t count_ = 0;
};

// The first free alias of `host_name`, or nothing when its family has run out of tails.
std::optional<std::string> free_alias(std::string_view host_name, taken_names& taken,
                                      tail_counters& counters, std::uint32_t*& slot) {
  const alias_stem stem = make_stem(host_name);
  std::uint32_t tail = 1;
  for (;;) {
    const int digits = digit_count(tail);
    if (digits > max_tail_digits) return std::nullopt;
    std::uint32_t& next = counters.next_tail(family_key(stem, kept_base(stem, digits)));
    if (next > tail) {
      tail = next;
      if (digit_count(tail) != digits) continue;  // a shorter base: another family
    }
    next = tail + 1;
    std::string text = alias_text(stem, tail);
    slot = &taken.slot_for(text);
    if (*slot == 0) return text;
    ++tail;
  }
}

}  // namespace

bool is_valid_short_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  const auto refused = [](char c) { return refused_in_short_name(static_cast<unsigned char>(c)); };
  return std::none_of(base.begin(), base.end(), refused) &&
         std::none_of(extension.begin(), extension.end(), refused);
}

std::vector<short_name> assign_short_names(const name_list& names) {
  std::vector<short_name> result(names.size());
  taken_names taken(result);
  std::vector<std::uint32_t> need_alias;

  // Valid 8.3 names first; of two that upper-case alike, the first in byte order keeps it.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!is_valid_short_name(names[i])) {
      need_alias.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    std::string upper(names[i]);
    upper_case_ascii(upper);
    set_text(result[i], upper);
    std::uint32_t& slot = taken.slot_for(upper);
    if (slot == 0) {
      slot = taken_names::id_of(i);
      continue;
    }
    std::size_t loser = i;
    if (names[i] < names[taken_names::index_of(slot)]) {
      loser = taken_names::index_of(slot);
      slot = taken_names::id_of(i);
    }
    result[loser] = short_name{};
    need_alias.push_back(static_cast<std::uint32_t>(loser));
  }

  std::sort(need_alias.begin(), need_alias.end(),
            [&names](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  tail_counters counters;
  for (const std::uint32_t i : need_alias) {
    std::uint32_t* slot = nullptr;
    const std::optional<std::string> alias = free_alias(names[i], taken, counters, slot);
    if (!alias) continue;
    set_text(result[i], *alias);
    *slot = taken_names::id_of(i);
  }
  return result;
}

}  // namespace vux
