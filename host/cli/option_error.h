// How a check of qpwview's options fails: false, with the cause in *error.
#pragma once

#include <string>

namespace qpwhost {

inline bool Fail(std::string *error, const std::string &cause) {
  *error = cause;
  return false;
}

}  // namespace qpwhost
