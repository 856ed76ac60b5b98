#include "platform/short_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <optional>

#include "platform/ascii.h"
#include "platform/name_chars.h"

namespace vux {
namespace {

constexpr int max_tail_digits = 7;  // "~" and seven digits fill the eight characters of a base

void set_text(short_name& name, std::string_view text) {
  std::memset(name.text, 0, sizeof name.text);
  std::memcpy(name.text, text.data(), std::min(text.size(), sizeof name.text - 1));
}

// The parts of an alias that do not depend on its tail, packed: six base characters, then
// three of the extension, seven bits each (every character is 1-127), 0 where there is none.
using alias_stem = std::uint64_t;

constexpr int stem_places = 9;
constexpr int base_places = 6;

int stem_shift(int place) { return 7 * (stem_places - 1 - place); }

char stem_char(alias_stem stem, int place) {
  return static_cast<char>(stem >> stem_shift(place) & 0x7f);
}

alias_stem with_char(alias_stem stem, int place, char c) {
  return stem | static_cast<alias_stem>(static_cast<unsigned char>(c)) << stem_shift(place);
}

char alias_char(char c) {
  return refused_in_short_name(static_cast<unsigned char>(c)) ? '_' : ascii_upper(c);
}

// Spaces dropped, then leading dots; the base is what comes before the first dot left, the
// extension what follows the last.
alias_stem make_stem(std::string_view host_name) {
  alias_stem stem = 0;
  std::size_t at = 0;
  while (at < host_name.size() && (host_name[at] == ' ' || host_name[at] == '.')) ++at;
  const std::size_t first_kept = at;
  int base = 0;
  for (; at < host_name.size() && host_name[at] != '.'; ++at) {
    if (host_name[at] != ' ' && base < base_places) {
      stem = with_char(stem, base++, alias_char(host_name[at]));
    }
  }
  if (base == 0) stem = with_char(stem, base++, '_');  // nothing but dots and spaces
  const std::size_t last_dot = host_name.rfind('.');
  if (last_dot != std::string_view::npos && last_dot > first_kept) {
    int place = base_places;
    for (at = last_dot + 1; at < host_name.size() && place < stem_places; ++at) {
      if (host_name[at] != ' ') stem = with_char(stem, place++, alias_char(host_name[at]));
    }
  }
  return stem;
}

int base_size(alias_stem stem) {
  int size = 0;
  while (size < base_places && stem_char(stem, size) != '\0') ++size;
  return size;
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
int kept_base(alias_stem stem, int digits) { return std::min(base_size(stem), 7 - digits); }

// Aliases whose base is cut to the same `kept` characters, with the same extension, are one
// family and share their tails.
std::uint64_t family_key(alias_stem stem, int kept) {
  const std::uint64_t extension_bits = (1ull << stem_shift(base_places - 1)) - 1;
  const std::uint64_t kept_bits = kept == 0 ? 0 : ~((1ull << stem_shift(kept - 1)) - 1);
  return (stem & kept_bits) | (stem & extension_bits);
}

void set_alias(short_name& name, alias_stem stem, std::uint32_t tail) {
  const int digits = digit_count(tail);
  std::memset(name.text, 0, sizeof name.text);
  char* out = name.text;
  for (int place = 0; place < kept_base(stem, digits); ++place) *out++ = stem_char(stem, place);
  *out++ = '~';
  for (int i = digits - 1; i >= 0; --i, tail /= 10) out[i] = static_cast<char>('0' + tail % 10);
  out += digits;
  if (stem_char(stem, base_places) != '\0') {
    *out++ = '.';
    for (int place = base_places; place < stem_places && stem_char(stem, place) != '\0'; ++place) {
      *out++ = stem_char(stem, place);
    }
  }
}

std::uint64_t text_hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// A set of short names, as indices into the result; open addressing, sized once.
class short_name_set {
 public:
  short_name_set(const std::vector<short_name>& names, std::size_t most,
                 std::pmr::memory_resource* memory)
      : names_(names), slots_(capacity_for(most), memory) {}

  // The index of the name `text`, or nothing.
  std::optional<std::size_t> find(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const std::size_t at = place_of(text);
    if (slots_[at].id == 0) return std::nullopt;
    return slots_[at].id - 1;
  }

  bool empty() const { return size_ == 0; }

  // Makes `index` the holder of its name, in place of any other.
  void put(std::size_t index) {
    slot& s = slots_[place_of(names_[index].view())];
    if (s.id == 0) ++size_;
    s.id = static_cast<std::uint32_t>(index + 1);
    s.tag = tag_of(names_[index].view());
  }

 private:
  struct slot {
    std::uint32_t id = 0;   // 0 empty, else index + 1
    std::uint32_t tag = 0;  // high bits of the hash, to skip most comparisons
  };

  static std::size_t capacity_for(std::size_t most) {
    if (most == 0) return 0;  // most folders hold no "~" name: no table for them
    std::size_t capacity = 8;
    while (capacity < most * 2) capacity *= 2;
    return capacity;
  }

  static std::uint32_t tag_of(std::string_view text) {
    return static_cast<std::uint32_t>(text_hash(text) >> 32);
  }

  std::size_t place_of(std::string_view text) const {
    const std::uint64_t hash = text_hash(text);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const slot& s = slots_[at];
      if (s.id == 0 || (s.tag == tag && names_[s.id - 1].view() == text)) return at;
    }
  }

  const std::vector<short_name>& names_;
  std::pmr::vector<slot> slots_;
  std::size_t size_ = 0;
};

// The next tail to try for each family of aliases (same kept base, same extension), so that
// a thousand names alike cost a thousand steps, not a million.
class tail_counters {
 public:
  explicit tail_counters(std::pmr::memory_resource* memory) : slots_(memory) {}

  std::uint32_t& next_tail(std::uint64_t key) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t stored = key | used_bit;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(key) & mask;; at = (at + 1) & mask) {
      slot& s = slots_[at];
      if (s.key == stored) return s.tail;
      if (s.key == 0) {
        s = {stored, 1};
        ++count_;
        return s.tail;
      }
    }
  }

 private:
  static constexpr std::uint64_t used_bit = 1ull << 63;

  struct slot {
    std::uint64_t key = 0;  // 0 empty, else the family's key with used_bit
    std::uint32_t tail = 0;
  };

  static std::size_t spread(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20);
  }

  void grow() {
    std::pmr::vector<slot> old(std::max<std::size_t>(16, slots_.size() * 2),
                               slots_.get_allocator());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
      if (s.key == 0) continue;
      std::size_t at = spread(s.key & ~used_bit) & mask;
      while (slots_[at].key != 0) at = (at + 1) & mask;
      slots_[at] = s;
    }
  }

  std::pmr::vector<slot> slots_;
  std::size_t count_ = 0;
};

// Upper-cases the valid 8.3 names into `result`; of two alike, the first in byte order keeps
// the name. Returns the names that need an alias.
std::pmr::vector<std::uint32_t> keep_valid_names(const name_list& names,
                                                 std::vector<short_name>& result,
                                                 std::pmr::memory_resource* memory) {
  std::pmr::vector<std::uint32_t> need_alias(memory);
  std::pmr::vector<std::uint32_t> valid(memory);
  need_alias.reserve(names.size());
  valid.reserve(names.size());
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    (is_valid_short_name(names[i]) ? valid : need_alias).push_back(i);
  }
  short_name_set kept(result, valid.size(), memory);
  for (const std::uint32_t i : valid) {
    set_text(result[i], names[i]);
    for (char* c = result[i].text; *c != '\0'; ++c) *c = ascii_upper(*c);
    const std::optional<std::size_t> holder = kept.find(result[i].view());
    if (!holder) {
      kept.put(i);
      continue;
    }
    std::size_t loser = i;
    if (names[i] < names[*holder]) {
      loser = *holder;
      kept.put(i);
    }
    result[loser] = short_name{};
    need_alias.push_back(static_cast<std::uint32_t>(loser));
  }
  return need_alias;
}

// A name waiting for its alias, with its stem and its first 24 bytes beside its index, so
// that sorting and aliasing go through one array in order and seldom touch the names (names
// alike often share their first 16 bytes: "IMG_20261222_...").
struct pending_alias {
  std::uint64_t head;
  std::uint64_t next;
  std::uint64_t third;
  alias_stem stem;
  std::uint32_t index;
};

std::pmr::vector<pending_alias> in_byte_order(const name_list& names,
                                              const std::pmr::vector<std::uint32_t>& indices,
                                              std::pmr::memory_resource* memory) {
  const auto big_endian = [](std::string_view name, std::size_t from) {
    std::uint64_t value = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
      value = value << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return value;
  };
  std::pmr::vector<pending_alias> pending(memory);
  pending.reserve(indices.size());
  for (const std::uint32_t i : indices) {
    pending.push_back({big_endian(names[i], 0), big_endian(names[i], 8), big_endian(names[i], 16),
                       make_stem(names[i]), i});
  }
  // Names hold no NUL, so a name that ends within its 24 bytes sorts before those it begins.
  std::sort(pending.begin(), pending.end(),
            [&names](const pending_alias& a, const pending_alias& b) {
              if (a.head != b.head) return a.head < b.head;
              if (a.next != b.next) return a.next < b.next;
              if (a.third != b.third) return a.third < b.third;
              return names[a.index] < names[b.index];
            });
  return pending;
}

// Gives `result` the first free alias of `stem`; leaves it empty when its family has run out
// of tails. Two aliases never clash: the text of an alias tells its family and its tail, and
// a family hands each tail out once. So only host names already holding a "~" can be in the
// way.
// `tail` is where to start looking: 1, or past the tail the same stem got last. Returns the
// tail given.
std::uint32_t give_alias(alias_stem stem, std::uint32_t tail, const short_name_set& tilde_names,
                         tail_counters& counters, short_name& result) {
  for (;;) {
    const int digits = digit_count(tail);
    if (digits > max_tail_digits) {
      result = short_name{};
      return tail;
    }
    std::uint32_t& next = counters.next_tail(family_key(stem, kept_base(stem, digits)));
    if (next > tail) {
      tail = next;
      if (digit_count(tail) != digits) continue;  // a shorter base: another family
    }
    next = tail + 1;
    short_name alias;
    set_alias(alias, stem, tail);
    if (tilde_names.empty() || !tilde_names.find(alias.view())) {
      result = alias;
      return tail;
    }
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
  // The working tables of a folder of few names fit on the stack, and most folders are such.
  constexpr std::size_t few_names = 32;
  std::array<std::byte, 4096> stack_space;
  std::pmr::monotonic_buffer_resource on_stack(stack_space.data(), stack_space.size());
  std::pmr::memory_resource* memory =
      names.size() <= few_names ? &on_stack : std::pmr::get_default_resource();

  std::vector<short_name> result(names.size());
  const std::pmr::vector<std::uint32_t> need_alias = keep_valid_names(names, result, memory);

  const auto has_tilde = [&result](std::size_t i) {
    return result[i].view().find('~') != std::string_view::npos;
  };
  std::size_t tilde_count = 0;
  for (std::size_t i = 0; i < result.size(); ++i) tilde_count += has_tilde(i) ? 1u : 0u;
  short_name_set tilde_names(result, tilde_count, memory);
  for (std::size_t i = 0; tilde_count > 0 && i < result.size(); ++i) {
    if (has_tilde(i)) tilde_names.put(i);
  }

  tail_counters counters(memory);
  alias_stem last_stem = 0;  // no stem is 0: a base has at least one character
  std::uint32_t last_tail = 0;
  const std::pmr::vector<pending_alias> pending = in_byte_order(names, need_alias, memory);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // The results are written in no order; ask for their memory a little ahead.
    constexpr std::size_t ahead = 16;
    if (i + ahead < pending.size()) __builtin_prefetch(&result[pending[i + ahead].index], 1);
    const pending_alias& name = pending[i];
    // Names alike sit side by side, and a family's tails only grow.
    const std::uint32_t start = name.stem == last_stem ? last_tail + 1 : 1;
    last_tail = give_alias(name.stem, start, tilde_names, counters, result[name.index]);
    last_stem = name.stem;
  }
  return result;
}

}  // namespace vux
