#pragma once

#include <string>

namespace vux::testing {

/// Writes the 2,048-byte sectors of the ISO image `iso` to `bin` as raw 2,352-byte sectors of
/// `mode`: 1, or 2 with an XA form 1 subheader; sync pattern and address filled in, the error
/// codes left zero. Then `silence` sectors of zeros, as an audio track after the data.
void write_raw_sectors(const std::string& iso, const std::string& bin, int mode, int silence = 0);

/// A CloneCD set of the ISO image `iso`: `name`.img (raw MODE1 sectors), `name`.ccd, and an
/// empty `name`.sub.
void write_clone_cd(const std::string& iso, const std::string& name);

/// A Nero image (its 64-bit footer, CUEX, DAOX and END! chunks) of the ISO image `iso` as one
/// MODE1 data track after the 150 sectors of its pregap, as Nero writes a disc at once.
void write_nrg(const std::string& iso, const std::string& nrg);

/// The sectors of the ISO image `iso` as MSF "mm:ss:ff".
std::string cd_length(const std::string& iso);

}  // namespace vux::testing
