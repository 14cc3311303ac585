// Applies one of qpwview's options with its value to the options.
#pragma once

#include <string>

#include "host/cli/options.h"

namespace qpwhost {

// Applies one option with its value; false with *error on a wrong value.
bool ApplyOption(int id, const std::string &value, Options *o, std::string *error);

}  // namespace qpwhost
