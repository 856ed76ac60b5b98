#pragma once

namespace vux {

/// Sets the C library's memory allocation up for the large tables of large folders. Called
/// once, before anything is allocated.
void tune_memory();

}  // namespace vux
