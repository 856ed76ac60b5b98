#pragma once

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/host_paths.h"
#include "platform/video_bios.h"

namespace vux {

/// The services the rest of VUX gets from the operating system and the terminal. A test
/// hands in its own.
struct platform {
  dos_files& files;
  host_paths& paths;
  console& con;
  video_bios& video;
};

}  // namespace vux
