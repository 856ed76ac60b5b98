#pragma once

#include <memory>
#include <optional>

namespace vux {

/// The functions of one shared library, found by name. The library is opened with dlopen by
/// its soname, apart from every other library (so that each reads through the functions it
/// was built with), and stays loaded for the run, so that what is found here stays valid.
class library_symbols {
 public:
  /// The library `soname` ("libqcow.so.1"): nothing when it is not on this machine or
  /// cannot be loaded.
  static std::optional<library_symbols> open(const char* soname);

  /// Sets `function` to the function `name` of the library, or of one it loads; to null when
  /// there is none, which leaves the set incomplete.
  template <class function_type>
  void bind(function_type*& function, const char* name) {
    function = reinterpret_cast<function_type*>(find(name));
  }

  /// Whether every function bound so far was found.
  bool complete() const { return complete_; }

  /// Lets the library go, once a set turned out incomplete and nothing of it is used.
  void close();

 private:
  explicit library_symbols(void* handle) : handle_(handle) {}
  void* find(const char* name);

  void* handle_;
  bool complete_ = true;
};

/// The table of functions that `bind_all(symbols, table)` fills from the library `soname`:
/// all of them, or null when the library or any one of them is missing. The caller keeps
/// what it gets for the run. A library's table is a struct of `decltype(&function)` members,
/// and its `*_functions()` keeps this answer in a function-local static, so that the library
/// is loaded once, by the first run that asks (see qcow_library).
template <class table_type, class binder>
const table_type* load_table(const char* soname, binder bind_all) {
  std::optional<library_symbols> symbols = library_symbols::open(soname);
  if (!symbols) return nullptr;
  auto table = std::make_unique<table_type>();
  bind_all(*symbols, *table);
  if (!symbols->complete()) {
    symbols->close();
    return nullptr;
  }
  return table.release();
}

}  // namespace vux
