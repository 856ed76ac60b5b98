#include "platform/terminal/key_decoder.h"

#include <optional>

namespace vux {
namespace {

constexpr char esc = '\x1b';

decoded_key pressed(key k, std::size_t consumed) {
  return {decoded_key::outcome::key, k, consumed};
}

decoded_key dropped(std::size_t consumed) { return {decoded_key::outcome::nothing, {}, consumed}; }

constexpr decoded_key need_more{};

// A terminal whose sequence never ends must not hold the keyboard forever.
constexpr std::size_t longest_sequence = 32;

// Keys named by a final letter, shared by the CSI and SS3 forms.
std::optional<key> key_of_letter(char letter) {
  switch (letter) {
    case 'A': return keys::up;
    case 'B': return keys::down;
    case 'C': return keys::right;
    case 'D': return keys::left;
    case 'H': return keys::home;
    case 'F': return keys::end;
    case 'E': return keys::keypad_5;
    case 'P': return keys::f1;
    case 'Q': return keys::f2;
    case 'R': return keys::f3;
    case 'S': return keys::f4;
    default: return std::nullopt;
  }
}

// Keys of the "ESC [ n ~" form, by n.
std::optional<key> key_of_tilde_number(int n) {
  switch (n) {
    case 1:
    case 7: return keys::home;
    case 2: return keys::insert;
    case 3: return keys::delete_key;
    case 4:
    case 8: return keys::end;
    case 5: return keys::page_up;
    case 6: return keys::page_down;
    case 11: return keys::f1;  // F1 to F4 on some terminals
    case 12: return keys::f2;
    case 13: return keys::f3;
    case 14: return keys::f4;
    case 15: return keys::f5;
    case 17: return keys::f6;
    case 18: return keys::f7;
    case 19: return keys::f8;
    case 20: return keys::f9;
    case 21: return keys::f10;
    case 23: return keys::f11;
    case 24: return keys::f12;
    default: return std::nullopt;
  }
}

// The Linux console's F1 to F5: ESC [ [ A .. E.
constexpr key linux_console_function_keys[] = {keys::f1, keys::f2, keys::f3, keys::f4, keys::f5};

decoded_key decode_csi(std::string_view pending, bool waited_out) {
  // The Linux console sends F1 to F5 as ESC [ [ A .. E.
  if (pending.size() >= 3 && pending[2] == '[') {
    if (pending.size() == 3) return waited_out ? pressed(keys::escape, 1) : need_more;
    const char letter = pending[3];
    if (letter >= 'A' && letter <= 'E') {
      return pressed(linux_console_function_keys[letter - 'A'], 4);
    }
    return dropped(4);
  }
  int first_number = -1;
  for (std::size_t i = 2; i < pending.size(); ++i) {
    const auto byte = static_cast<unsigned char>(pending[i]);
    if (byte >= '0' && byte <= '9') {
      if (first_number < 0) first_number = 0;
      if (first_number < 1000) first_number = first_number * 10 + (byte - '0');
      continue;
    }
    if (byte >= 0x20 && byte <= 0x3f) {  // further parameters and intermediates
      if (byte == ';' && first_number < 0) first_number = 0;
      continue;
    }
    const std::size_t length = i + 1;
    if (byte < 0x40 || byte > 0x7e) return dropped(i);  // not a sequence after all
    if (byte == 'Z') return pressed(keys::shift_tab, length);
    const std::optional<key> named =
        byte == '~' ? key_of_tilde_number(first_number) : key_of_letter(static_cast<char>(byte));
    return named ? pressed(*named, length) : dropped(length);
  }
  if (pending.size() >= longest_sequence) return dropped(pending.size());
  return waited_out ? pressed(keys::escape, 1) : need_more;
}

decoded_key decode_ss3(std::string_view pending, bool waited_out) {
  if (pending.size() < 3) return waited_out ? pressed(keys::escape, 1) : need_more;
  const char letter = pending[2];
  if (letter == 'M') return pressed(keys::enter, 3);  // keypad Enter in application mode
  const std::optional<key> named = key_of_letter(letter);
  return named ? pressed(*named, 3) : dropped(3);
}

}  // namespace

decoded_key decode_key(std::string_view pending, bool waited_out) {
  if (pending.empty()) return waited_out ? dropped(0) : need_more;
  const char first = pending[0];
  if (first == esc) {
    if (pending.size() == 1) return waited_out ? pressed(keys::escape, 1) : need_more;
    if (pending[1] == '[') return decode_csi(pending, waited_out);
    if (pending[1] == 'O') return decode_ss3(pending, waited_out);
    return pressed(keys::escape, 1);  // ESC then an ordinary key, or ESC ESC
  }
  if (first == '\n') return pressed(keys::enter, 1);    // a pipe's and Ctrl-J's Enter
  if (first == '\0') return pressed(keys::ctrl_at, 1);  // as DOS reports it
  return pressed(character_key(static_cast<std::uint8_t>(first)), 1);
}

}  // namespace vux
