#include "platform/image_part.h"

namespace vux {
namespace {

// Digits a partition number may have: past any that a table holds (259 on an MBR, 4,096 on a
// GPT), so that the disk says which it has not.
constexpr std::size_t max_partition_digits = 9;
constexpr std::string_view boot_suffix = "@boot";

// The partition number of a suffix "@N"; nothing for anything else.
std::optional<int> partition_of(std::string_view suffix) {
  if (suffix.size() < 2 || suffix.size() > 1 + max_partition_digits || suffix[0] != '@' ||
      (suffix.size() > 2 && suffix[1] == '0')) {
    return std::nullopt;
  }
  int number = 0;
  for (const char c : suffix.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::optional<image_name> split_image_part(std::string_view value) {
  image_name name;
  const std::size_t at = value.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  if (const std::optional<int> number = partition_of(value.substr(at))) {
    name.part.partition = number;
    value = value.substr(0, at);
  } else if (!value.ends_with(boot_suffix)) {
    return std::nullopt;
  }
  if (value.ends_with(boot_suffix) && value.size() > boot_suffix.size()) {
    name.part.boot = true;
    value.remove_suffix(boot_suffix.size());
  } else if (!name.part.partition) {
    return std::nullopt;
  }
  if (value.empty()) return std::nullopt;
  name.path = std::string(value);
  return name;
}

std::string image_part_suffix(const image_part& part) {
  std::string suffix = part.boot ? std::string(boot_suffix) : std::string();
  if (part.partition) suffix.append(1, '@').append(std::to_string(*part.partition));
  return suffix;
}

}  // namespace vux
