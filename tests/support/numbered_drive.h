#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux::testing {

/// A drive root holding `count` files E00000, E00001 ... of 1, 2 ... bytes, so that name order
/// is index order and each row of a listing or a screen tells which entries it holds. The
/// files are sparse: their sizes count, not bytes written.
struct numbered_drive {
  explicit numbered_drive(int count);

  /// A run of vux with the folder as C: and as the current directory, `keys` as its standard
  /// input, and no VUXVIEW.
  program_call call(std::vector<std::string> args, std::string keys = {}) const;
  /// A pane of `rows` rows in the folder, which is C:.
  tmux_options options(int rows = 25) const;

  /// The index of the entry whose text `cell` begins with ("E00042     43 ..." gives 42), or
  /// -1 when it begins with no entry's name.
  static int index_of(std::string_view cell);

  temp_folder root;
  int count;
};

}  // namespace vux::testing
