#pragma once

#include <vector>

#include "platform/image_format.h"

namespace vux {

/// The formats named after raw disks, FAT volumes, MBR and GPT partitions and VDI, which need
/// no library, in a fixed order: those read through optional libraries, each saying whether
/// this build holds it and whether its library is missing here (which loads every one of
/// them), then the CD formats read here.
std::vector<image_format> optional_image_formats();

}  // namespace vux
