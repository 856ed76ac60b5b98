/*
 * Builds directory slots byte by byte in memory and checks which long name, if any, the decoder
 * gives for a short entry. A short slot serves as the owner; the text is cut into long-name slots
 * that carry the owner's checksum, last part first as on disk. They are then fed to the decoder
 * one by one, and the name is taken with the owner's slot at the end. Most broken cases start from
 * a sound sequence and spoil a single property, so that each shows one rule at work.
 */
#include "disk/fat/fat_long_name.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vux {
namespace {

using slot = std::array<std::uint8_t, 32>;

// `stored` must have at least 11 characters: the name padded with spaces to 8, then the extension,
// without a dot. Attribute 20h (archive) keeps the slot from passing for a long-name slot.
slot short_slot(const std::string& stored) {
  slot s{};
  for (std::size_t i = 0; i < 11; ++i) s[i] = static_cast<std::uint8_t>(stored[i]);
  s[11] = 0x20;
  return s;
}

// Rotates the sum right by one bit, then adds the next byte, modulo 256. For "LON": 4Ch; 26h + 4Fh
// = 75h; BAh + 4Eh = 108h, kept as 08h.
std::uint8_t checksum(const slot& s) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + s[i]);
  }
  return sum;
}

// The long-name slots of `units` for the short entry `owner`, in the order they are stored:
// the last part first. The text is ended by a NUL and padded with FFFFh as VFAT does.
std::vector<slot> long_slots(std::u16string units, const slot& owner) {
  // "a.txt" gets a NUL and seven FFFFh to make 13 units. A text of exactly 13 gets neither, and an
  // empty text yields no slots at all.
  if (units.size() % 13 != 0) units += u'\0';
  while (units.size() % 13 != 0) units += u'\xFFFF';
  const std::size_t count = units.size() / 13;
  static constexpr std::size_t offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
  std::vector<slot> slots;
  for (std::size_t n = count; n >= 1; --n) {
    slot s{};
    // Two slots are numbered 42h, then 01h: the 40h bit marks the one stored first, which holds
    // the end of the text.
    s[0] = static_cast<std::uint8_t>(n | (n == count ? 0x40 : 0));
    s[11] = 0x0F;
    s[13] = checksum(owner);
    for (std::size_t i = 0; i < 13; ++i) {
      const char16_t u = units[(n - 1) * 13 + i];
      s[offsets[i]] = static_cast<std::uint8_t>(u);
      s[offsets[i] + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    slots.push_back(s);
  }
  return slots;
}

// Plays the part of a directory walk: a slot that is not a long-name slot breaks the sequence, and
// the owner comes last.
std::string decode(const std::vector<slot>& slots, const slot& owner) {
  fat_long_name name;
  for (const slot& s : slots) {
    if (is_long_name_slot(s)) {
      name.add(s);
    } else {
      name.reset();
    }
  }
  return name.take(owner);
}

TEST(fat_long_name, whole_sequences_give_the_name_and_broken_ones_none) {
  const slot owner = short_slot("LONGFI~1TXT");
  // Lays out a sound sequence for the owner, then lets `f` spoil it.
  const auto changed = [&](std::u16string text, const std::function<void(std::vector<slot>&)>& f) {
    std::vector<slot> slots = long_slots(std::move(text), owner);
    f(slots);
    return slots;
  };
  const auto same = [](std::vector<slot>&) {};
  struct name_case {
    const char* name;
    std::vector<slot> slots;
    std::string expected;
  };
  // A wrong checksum in a lone slot shows only when the owner is compared, while checksums that
  // disagree already break the sequence as slots are added. Swapping the order bytes puts 01h
  // first, which continues nothing; 42h then starts a sequence whose slot 1 never comes. Byte 16
  // holds the seventh unit, the first padding after "a.txt" and its NUL, so it becomes FF41h.
  const name_case cases[] = {
      {"one slot", long_slots(u"a.txt", owner), "a.txt"},
      {"two slots", long_slots(u"Long file name.txt", owner), "Long file name.txt"},
      {"thirteen units fill a slot with no NUL", long_slots(u"abcdefghijklm", owner),
       "abcdefghijklm"},
      {"twenty slots", long_slots(std::u16string(255, u'x'), owner), std::string(255, 'x')},
      {"accents as UTF-8", long_slots(u"caf\u00e9 \u20ac", owner), "caf\xc3\xa9 \xe2\x82\xac"},
      {"a surrogate pair", long_slots(u"\U0001F600.txt", owner), "\xf0\x9f\x98\x80.txt"},
      {"wrong checksum", changed(u"a.txt", [](auto& s) { s[0][13] ^= 1; }), ""},
      {"checksums disagree", changed(u"Long file name.txt", [](auto& s) { s[1][13] ^= 1; }), ""},
      {"first slot missing", changed(u"Long file name.txt", [](auto& s) { s.erase(s.begin()); }),
       ""},
      {"last slot missing", changed(u"Long file name.txt", [](auto& s) { s.pop_back(); }), ""},
      {"slots out of order",
       changed(u"Long file name.txt", [](auto& s) { std::swap(s[0][0], s[1][0]); }), ""},
      {"a deleted slot between",
       changed(u"Long file name.txt",
               [](auto& s) { s.insert(s.begin() + 1, short_slot("\xe5OTHER  TXT")); }),
       ""},
      {"a first cluster set", changed(u"a.txt", [](auto& s) { s[0][26] = 1; }), ""},
      {"padding that is not FFFFh", changed(u"a.txt", [](auto& s) { s[0][16] = 0x41; }), ""},
      {"an empty name", changed(u"", same), ""},
      {"an unpaired high surrogate",
       long_slots(u"a\xD800"
                  u"b",
                  owner),
       ""},
      {"a lone low surrogate", long_slots(u"a\xDC00", owner), ""},
      {"a control character", long_slots(u"a\nb", owner), ""},
      {"a slash", long_slots(u"a/b", owner), ""},
      {"a backslash", long_slots(u"a\\b", owner), ""},
  };
  for (const name_case& c : cases) EXPECT_EQ(decode(c.slots, owner), c.expected) << c.name;
}

TEST(fat_long_name, a_name_belongs_to_the_entry_right_after_it_only) {
  const slot first = short_slot("LONGFI~1TXT");
  const slot second = short_slot("OTHER   TXT");
  fat_long_name name;
  for (const slot& s : long_slots(u"Long file name.txt", first)) name.add(s);
  EXPECT_EQ(name.take(first), "Long file name.txt");
  EXPECT_EQ(name.take(second), "") << "an entry without slots of its own";
  // Added again because the first take used the sequence up; this time only the checksum can tell
  // that the slots are not the second entry's.
  for (const slot& s : long_slots(u"Long file name.txt", first)) name.add(s);
  EXPECT_EQ(name.take(second), "") << "slots of another short name";
}

}  // namespace
}  // namespace vux
