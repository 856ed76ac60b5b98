#pragma once

#include <vector>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/host_paths.h"
#include "platform/image_format.h"
#include "platform/video_bios.h"

namespace vux {

/// The services the rest of VUX gets from the operating system and the terminal. A test
/// hands in its own.
struct platform {
  dos_files& files;
  host_paths& paths;
  console& con;
  video_bios& video;
  /// The disk-image formats the drives read through optional libraries, in a fixed order,
  /// each built in or left out, and whether its library is here: what --version tells. Asked
  /// only then, since it loads every library.
  std::vector<image_format> (*image_formats)() = nullptr;
};

}  // namespace vux
