#include "platform/host/host_memory.h"

#include <malloc.h>

namespace vux {

void tune_memory() {
  // The tables of a large folder come and go as a few blocks of many megabytes. The C
  // library's threshold for giving such blocks back to the system rises with the first of
  // them let go, and then keeps tens of megabytes that are no longer used; a fixed one gives
  // them back. Blocks below it stay a while once let go, so that the paths and lines of a
  // deep tree, a hundred kilobytes each, are not mapped afresh for every folder.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 4 << 20);
}

}  // namespace vux
