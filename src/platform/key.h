#pragma once

#include <cstdint>

namespace vux {

/// One key as DOS reports it: an ordinary character, or an extended key (a cursor, editing
/// or function key), which DOS gives as 0 followed by the key's PC scan code.
struct key {
  std::uint8_t code = 0;  // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key, 0 for an ordinary one

  constexpr bool extended() const { return code == 0; }
  friend constexpr bool operator==(const key&, const key&) = default;
};

constexpr key character_key(std::uint8_t character) { return {character, 0}; }
constexpr key extended_key(std::uint8_t scan) { return {0, scan}; }

/// The keys VUX tells apart, and the others the keyboard may report.
namespace keys {
inline constexpr key enter = character_key(13);
inline constexpr key escape = character_key(27);

inline constexpr key ctrl_at = extended_key(3);  // a NUL byte
inline constexpr key shift_tab = extended_key(15);
inline constexpr key f1 = extended_key(59);
inline constexpr key f2 = extended_key(60);
inline constexpr key f3 = extended_key(61);
inline constexpr key f4 = extended_key(62);
inline constexpr key f5 = extended_key(63);
inline constexpr key f6 = extended_key(64);
inline constexpr key f7 = extended_key(65);
inline constexpr key f8 = extended_key(66);
inline constexpr key f9 = extended_key(67);
inline constexpr key f10 = extended_key(68);
inline constexpr key home = extended_key(71);
inline constexpr key up = extended_key(72);
inline constexpr key page_up = extended_key(73);
inline constexpr key left = extended_key(75);
inline constexpr key keypad_5 = extended_key(76);
inline constexpr key right = extended_key(77);
inline constexpr key end = extended_key(79);
inline constexpr key down = extended_key(80);
inline constexpr key page_down = extended_key(81);
inline constexpr key insert = extended_key(82);
inline constexpr key delete_key = extended_key(83);
inline constexpr key f11 = extended_key(133);
inline constexpr key f12 = extended_key(134);

// Not keys but what happened to the terminal while a key was awaited; no keyboard sends them.
inline constexpr key resized = extended_key(0xFE);  // it has a new size
inline constexpr key resumed = extended_key(0xFF);  // the run goes on after a stop: redraw
}  // namespace keys

/// True for keys::resized and keys::resumed.
constexpr bool terminal_event(key k) { return k == keys::resized || k == keys::resumed; }

}  // namespace vux
