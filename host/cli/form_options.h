// The forms' own options (--svg DIR, --xlsx FILE, ...) as messages and the
// usage text name them, and the kinds of form they are listed by.
#pragma once

#include <string>

#include "host/write/forms.h"

namespace qpwhost {

// The option of a form, with what it names: "--svg DIR".
std::string OptionOf(const OutputForm &f);

// The options of the forms that pass `pick`, joined by `word`: "--png DIR or
// --xlsx FILE".
std::string OptionList(bool (*pick)(const OutputForm &), const char *word);

// What kind of form it is: scaled by --png-scale, on stdout, in a folder
// on stdout (--output DIR).
bool Scaled(const OutputForm &f);
bool OnStdout(const OutputForm &f);
bool InFolderOnStdout(const OutputForm &f);

}  // namespace qpwhost
