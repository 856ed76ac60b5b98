#include "driver/version.h"

namespace vux {

std::string version_text() { return std::string("vux ") + VUX_VERSION; }

}  // namespace vux
