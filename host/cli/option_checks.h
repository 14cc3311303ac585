// Whether the options qpwview is given go together.
#pragma once

#include <string>

#include "host/cli/options.h"

namespace qpwhost {

// false, with the cause in *error, where they do not.
bool CheckCombination(const Options &o, std::string *error);

}  // namespace qpwhost
