/*
 * Builds the version text in one pass that sorts the optional formats into three lists.
 */
#include "driver/version.h"

namespace vux {

std::string version_text(std::span<const image_format> optional_formats) {
  std::string text = std::string("vux ") + VUX_VERSION + "\n";
  text += "disk images: FAT12, FAT16, FAT32, MBR and GPT partitions, VDI";
  std::string left_out, missing;
  for (const image_format& format : optional_formats) {
    // Not built is tested first, so a format is named once even if its library is missing too.
    // Usable formats extend the line in text.
    std::string& list = !format.built ? left_out : format.missing ? missing : text;
    list += list.empty() ? "" : ", ";
    list += format.name;
    if (&list != &text) list.append(" (").append(format.library).append(")");
  }
  text += "\n";
  if (!left_out.empty()) text += "built without: " + left_out + "\n";
  if (!missing.empty()) text += "not installed: " + missing + "\n";
  return text;
}

}  // namespace vux
