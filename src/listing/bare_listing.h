#pragma once

#include <string_view>

#include "listing/paged_output.h"
#include "scan/entry_table.h"
#include "screen/page_io.h"

namespace vux {

/// The bare form: each entry's full path alone on a line, "." and ".." left out. Pauses by
/// pages on the screen only.
class bare_listing {
 public:
  /// With `long_names` each path is the folder's long path and the entry's long name (its
  /// 8.3 name where it has none), parts joined by `separator`.
  bare_listing(page_io& io, bool long_names, char separator)
      : io_(io), pages_(io, false), long_names_(long_names), separator_(separator) {}

  /// Writes the paths of the entries of the folder `dos_path` ("C:\SRC", "C:\"), whose long
  /// path is `long_path` ("" for the current folder). False once Esc at a pause has ended it.
  bool write_folder(std::string_view dos_path, std::string_view long_path,
                    const entry_table& entries);

 private:
  page_io& io_;
  paged_output pages_;
  bool long_names_;
  char separator_;
};

}  // namespace vux
