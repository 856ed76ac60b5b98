#pragma once

#include <optional>
#include <string_view>

namespace vux {

/// The code page DOS names are read in unless VUX_CODEPAGE or a drive's mapping names another.
inline constexpr int default_code_page = 437;

/// The DOS code page `text` names: "850", "cp850" or "ibm850" (either case), of those VUX
/// reads: 437, 737, 775, 850, 852, 857, 860 to 866 and 869. Nothing for any other.
std::optional<int> read_code_page(std::string_view text);

/// The code pages read_code_page takes, for a message: "437, 737, 775, ...".
std::string_view known_code_pages();

}  // namespace vux
