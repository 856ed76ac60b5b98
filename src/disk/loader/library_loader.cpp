#include "disk/loader/library_loader.h"

#include <dlfcn.h>

namespace vux {

std::optional<library_symbols> library_symbols::open(const char* soname) {
  // Every function is bound at once: a library whose own dependencies are missing fails
  // here, not in the middle of a read.
  void* const handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  return library_symbols(handle);
}

void* library_symbols::find(const char* name) {
  // A null handle would ask every library of the process.
  void* const found = handle_ == nullptr ? nullptr : ::dlsym(handle_, name);
  if (found == nullptr) complete_ = false;
  return found;
}

void library_symbols::close() {
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace vux
