/*
 * Builds the option text for messages from the OutputForms table, with small predicates that
 * OptionList can take as its filter.
 */
#include "host/cli/form_options.h"

namespace qpwhost {

std::string OptionOf(const OutputForm &f) {
  return std::string(f.option) + (f.place == FormPlace::kFolder ? " DIR" : " FILE");
}

std::string OptionList(bool (*pick)(const OutputForm &), const char *word) {
  std::string list;
  for (const OutputForm &f : OutputForms()) {
    // The null test comes first because OptionOf would otherwise build a string from a null
    // pointer.
    if (f.option != nullptr && pick(f)) {
      list += (list.empty() ? "" : std::string(" ") + word + " ") + OptionOf(f);
    }
  }
  return list;
}

bool Scaled(const OutputForm &f) {
  return f.scaled;
}

bool OnStdout(const OutputForm &f) {
  return f.onStdout;
}

bool InFolderOnStdout(const OutputForm &f) {
  return f.onStdout && f.folder != nullptr;
}

}  // namespace qpwhost
