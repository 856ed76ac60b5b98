#include "platform/terminal/key_decoder.h"

namespace vux {
namespace {

constexpr char esc = '\x1b';

decoded_key extended(int scan, std::size_t consumed) {
  return {decoded_key::outcome::key, 0, scan, consumed};
}

decoded_key plain(int code, std::size_t consumed) {
  return {decoded_key::outcome::key, code, 0, consumed};
}

decoded_key dropped(std::size_t consumed) {
  return {decoded_key::outcome::nothing, 0, 0, consumed};
}

constexpr decoded_key need_more{};

// A terminal whose sequence never ends must not hold the keyboard forever.
constexpr std::size_t longest_sequence = 32;

// Keys named by a final letter, shared by the CSI and SS3 forms.
int scan_of_letter(char letter) {
  switch (letter) {
    case 'A': return scan_up;
    case 'B': return scan_down;
    case 'C': return scan_right;
    case 'D': return scan_left;
    case 'H': return scan_home;
    case 'F': return scan_end;
    case 'E': return 76;  // keypad 5
    case 'P': return 59;  // F1
    case 'Q': return 60;
    case 'R': return 61;
    case 'S': return 62;  // F4
    default: return 0;
  }
}

// Keys of the "ESC [ n ~" form, by n.
int scan_of_tilde_number(int n) {
  switch (n) {
    case 1: case 7: return scan_home;
    case 2: return scan_insert;
    case 3: return scan_delete;
    case 4: case 8: return scan_end;
    case 5: return scan_page_up;
    case 6: return scan_page_down;
    case 11: return 59;  // F1 to F4 on some terminals
    case 12: return 60;
    case 13: return 61;
    case 14: return 62;
    case 15: return 63;  // F5
    case 17: return 64;
    case 18: return 65;
    case 19: return 66;
    case 20: return 67;
    case 21: return 68;  // F10
    case 23: return 133;  // F11
    case 24: return 134;  // F12
    default: return 0;
  }
}

decoded_key decode_csi(std::string_view pending, bool waited_out) {
  // The Linux console sends F1 to F5 as ESC [ [ A .. E.
  if (pending.size() >= 3 && pending[2] == '[') {
    if (pending.size() == 3) return waited_out ? plain(key_escape, 1) : need_more;
    const char letter = pending[3];
    if (letter >= 'A' && letter <= 'E') return extended(59 + (letter - 'A'), 4);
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
    if (byte == '~') {
      const int scan = scan_of_tilde_number(first_number);
      return scan ? extended(scan, length) : dropped(length);
    }
    if (byte == 'Z') return extended(15, length);  // Shift-Tab
    const int scan = scan_of_letter(static_cast<char>(byte));
    return scan ? extended(scan, length) : dropped(length);
  }
  if (pending.size() >= longest_sequence) return dropped(pending.size());
  return waited_out ? plain(key_escape, 1) : need_more;
}

decoded_key decode_ss3(std::string_view pending, bool waited_out) {
  if (pending.size() < 3) return waited_out ? plain(key_escape, 1) : need_more;
  const char letter = pending[2];
  if (letter == 'M') return plain(key_enter, 3);  // keypad Enter in application mode
  const int scan = scan_of_letter(letter);
  return scan ? extended(scan, 3) : dropped(3);
}

}  // namespace

decoded_key decode_key(std::string_view pending, bool waited_out) {
  if (pending.empty()) return waited_out ? dropped(0) : need_more;
  const char first = pending[0];
  if (first == esc) {
    if (pending.size() == 1) return waited_out ? plain(key_escape, 1) : need_more;
    if (pending[1] == '[') return decode_csi(pending, waited_out);
    if (pending[1] == 'O') return decode_ss3(pending, waited_out);
    return plain(key_escape, 1);  // ESC then an ordinary key, or ESC ESC
  }
  if (first == '\n') return plain(key_enter, 1);  // a pipe's and Ctrl-J's Enter
  if (first == '\0') return extended(3, 1);       // Ctrl-@, as DOS reports it
  return plain(static_cast<unsigned char>(first), 1);
}

}  // namespace vux
