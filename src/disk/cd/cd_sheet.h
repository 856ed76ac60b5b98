#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// The sheets that describe a CD image kept in other files: a cue sheet, a cdrdao table of
/// contents, a CloneCD .ccd.
enum class cd_sheet_kind { none, cue, toc, clone_cd };

/// The kind of sheet that `head`, the start of a file, is; none for anything that holds a
/// NUL byte or is no sheet.
cd_sheet_kind cd_sheet_kind_of(std::span<const std::uint8_t> head);

/// Opens the file `name` (a bare name, no folder) beside the sheet; nothing when there is
/// no such file.
using beside_opener = std::function<std::unique_ptr<byte_source>(std::string_view name)>;

/// The 2,048-byte sectors of the first data track that `sheet`, a sheet of `kind` named
/// `sheet_name` (its last part), describes: its track file, looked for beside the sheet by
/// the last part of the name it records (a CloneCD image by the sheet's own name, ".img"
/// for ".ccd"), opened once. Or why there are none.
opened<byte_source> open_cd_sheet(const byte_source& sheet, cd_sheet_kind kind,
                                  std::string_view sheet_name, const beside_opener& open_beside);

/// The last part of a name that a sheet or a container records, whichever separator it
/// uses; empty for one that names no file ("", ".", "..").
std::string last_name_part(std::string_view name);

}  // namespace vux
