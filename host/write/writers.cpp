#include "host/write/writers.h"

namespace qpwhost {

const StreamForm kStreamForms[] = {{"text", MakeTextWriter},
                                   {"csv", MakeCsvWriter},
                                   {"json", MakeJsonWriter},
                                   {"cells", MakeCellsWriter},
                                   {"html", MakeHtmlWriter}};
const size_t kStreamFormCount = sizeof kStreamForms / sizeof kStreamForms[0];

const StreamForm *FindStreamForm(const std::string &name) {
  for (const StreamForm &f : kStreamForms) {
    if (name == f.name) {
      return &f;
    }
  }
  return nullptr;
}

}  // namespace qpwhost
