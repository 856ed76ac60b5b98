#include "listing/pause_prompt.h"

#include <string>

namespace vux {

bool pause_prompt(console& con) {
  con.write("                   ......  Press any key to continue ......          \r");
  if (con.read_key() == keys::escape) return true;
  con.write(std::string(78, ' ') + "\n");
  return false;
}

}  // namespace vux
