// Where each notebook of a run writes its files under an output folder:
// DIR/<its path relative to the folder or file named on the command line,
// without the extension>/, every part of it made safe. The layout is the
// same whatever the number of notebooks; no two notebooks share a folder, and
// none's folder lies inside another's.
#pragma once

#include <map>
#include <set>
#include <string>

namespace qpwhost {

// The folders given out so far. Folders are compared as a case-insensitive
// file system compares them.
struct OutputLayout {
  std::set<std::string> notebooks;  // every notebook's folder
  std::set<std::string> holders;    // every folder that holds notebooks' folders
  // Each input folder's output folder, by its path relative to what the
  // command line named.
  std::map<std::string, std::string> folders;
};

// The name of the manifest at the top of an output folder, which no
// notebook's folder takes.
constexpr const char *kManifestName = "manifest.jsonl";

// An empty layout, the manifest's name kept.
OutputLayout StartLayout();

// The folder, relative to the output folder, of the notebook at `relative`
// (a path with "/" between its parts, relative to what the command line
// named): its parts made safe, its extension left out. Where a part meets a
// folder given out for another notebook or input folder, it gets "-2", "-3"...
std::string PlaceNotebook(const std::string &relative, OutputLayout *layout);

}  // namespace qpwhost
