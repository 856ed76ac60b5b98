#pragma once

#include <memory>
#include <string>

namespace vux {

/// What opening something made from outside input gives: the object, or why there is none.
/// `problem` is empty exactly when `value` is there; it is worded to follow "<name>: ".
template <class T>
struct opened {
  std::unique_ptr<T> value;
  std::string problem;
  bool unrecognized = false;  // nothing in the input says it is what was to be opened
};

}  // namespace vux
