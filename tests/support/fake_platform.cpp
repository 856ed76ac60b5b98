/*
 * Answers platform calls from memory: the console from its map and its scripted bytes, the drives
 * with fixed replies that find nothing. Key reads and drive calls are counted before they are
 * answered, so a failed search counts too.
 */
#include "support/fake_platform.h"

#include "platform/terminal/key_decoder.h"

namespace vux::testing {

std::optional<std::string> fake_console::get_env(const char* name) {
  const auto found = env.find(name);
  if (found == env.end()) return std::nullopt;
  return found->second;
}

key fake_console::read_key() {
  ++keys_read;
  while (key_at_ < keys.size()) {
    const decoded_key decoded = decode_key(std::string_view(keys).substr(key_at_), true);
    // The position moves on even when the bytes gave no key, so one call can pass over several
    // such sequences before it returns a key or runs out.
    key_at_ += decoded.consumed;
    if (decoded.result == decoded_key::outcome::key) return decoded.pressed;
  }
  return keys::enter;
}

bool counting_files::find_first(std::string_view, std::uint8_t, find_record&, find_detail) {
  ++calls;
  return false;
}

bool counting_files::find_next(find_record&) {
  ++calls;
  return false;
}

std::optional<disk_space> counting_files::get_disk_free_space(std::optional<int>,
                                                              std::string_view) {
  ++calls;
  return std::nullopt;
}

std::string counting_files::current_directory() {
  ++calls;
  return "C:\\";
}

host_kind counting_files::host_path_kind(std::string_view) {
  ++calls;
  return host_kind::missing;
}

host_folder_place counting_files::dos_folder_of(std::string_view) {
  ++calls;
  return {};
}

}  // namespace vux::testing
