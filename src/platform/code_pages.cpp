/*
 * Turns a code page written as text into its number if it is in a fixed list, and gives that list
 * as text for messages. The text is written by hand, so it must change along with the array.
 */
#include "platform/code_pages.h"

#include <algorithm>
#include <array>

#include "platform/ascii.h"

namespace vux {
namespace {

constexpr std::array<int, 14> dos_code_pages = {437, 737, 775, 850, 852, 857, 860,
                                                861, 862, 863, 864, 865, 866, 869};

}  // namespace

std::optional<int> read_code_page(std::string_view text) {
  for (const std::string_view prefix : {"CP", "IBM"}) {
    // A bare "CP" or "IBM" is not stripped, so its letters fail the digit check below.
    if (text.size() > prefix.size() && same_folded(text.substr(0, prefix.size()), prefix)) {
      text.remove_prefix(prefix.size());
      break;
    }
  }
  // Three digits at most keep the number below 1000, so it cannot overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (std::find(dos_code_pages.begin(), dos_code_pages.end(), number) == dos_code_pages.end()) {
    return std::nullopt;
  }
  return number;
}

std::string_view known_code_pages() { return "437, 737, 775, 850, 852, 857, 860 to 866, 869"; }

}  // namespace vux
