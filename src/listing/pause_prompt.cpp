#include "listing/pause_prompt.h"

#include <string>

#include "platform/terminal/key_decoder.h"

namespace vux {

bool pause_prompt(console& con) {
  con.write("                   ......  Press any key to continue ......          \r");
  int key = con.read_key();
  if (key == 0) con.read_key();  // the scan code of an extended key
  if (key == key_escape) return true;
  con.write(std::string(78, ' ') + "\n");
  return false;
}

}  // namespace vux
