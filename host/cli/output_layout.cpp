#include "host/cli/output_layout.h"

#include <cctype>
#include <string_view>

#include "host/cli/safe_name.h"

namespace qpwhost {

namespace {

// The folder as a case-insensitive file system compares it.
std::string Folded(std::string folder) {
  for (char &c : folder) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folder;
}

// `name` in `parent`, with the first suffix that `taken` leaves free.
template <typename Taken>
std::string FirstFree(const std::string &parent, const std::string &name, Taken taken) {
  std::string folder = parent + name;
  for (int k = 2; taken(Folded(folder)); ++k) {
    folder = parent + name + "-" + std::to_string(k);
  }
  return folder;
}

}  // namespace

OutputLayout StartLayout() {
  OutputLayout layout;
  layout.notebooks.insert(kManifestName);
  return layout;
}

std::string PlaceNotebook(const std::string &relative, OutputLayout *layout) {
  std::string parent;  // the output folder of the input folder so far, with a "/"
  std::string_view rest = relative;
  for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string input =
        std::string(relative.substr(0, relative.size() - rest.size() + slash));
    const std::string_view part = rest.substr(0, slash);
    rest.remove_prefix(slash + 1);
    if (part.empty()) {
      continue;
    }
    auto found = layout->folders.find(input);
    if (found == layout->folders.end()) {
      const std::string folder = FirstFree(parent, SafeName(part), [&](const std::string &f) {
        return layout->notebooks.count(f) != 0 || layout->holders.count(f) != 0;
      });
      layout->holders.insert(Folded(folder));
      found = layout->folders.emplace(input, folder).first;
    }
    parent = found->second + "/";
  }
  const std::string folder =
      FirstFree(parent, SafeName(WithoutExtension(rest)), [&](const std::string &f) {
        return layout->notebooks.count(f) != 0 || layout->holders.count(f) != 0;
      });
  layout->notebooks.insert(Folded(folder));
  return folder;
}

}  // namespace qpwhost
