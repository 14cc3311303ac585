// A folder replaced as a whole: its files are written into a new folder
// beside it, which takes its place at Commit in one rename (the earlier
// folder's files go, its subfolders are carried over); a failure, a discard
// or a signal leaves the earlier folder as it was. Nothing is created before
// the first file is.
#pragma once

#include <string>
#include <vector>

#include "host/output/removal.h"

namespace qpwhost {

// Whether a file of an existing folder is one that a conversion writes, and
// so may go when the folder is replaced.
using ReplaceableName = bool (*)(const std::string &name);

// The names qpwview's forms write into a folder: sections.csv,
// sheet-NN.csv, graph-NN.svg, graph-NN.png, and what an interrupted run
// may have left (.NAME.qpwview-XXXXXX).
bool ConversionFileName(const std::string &name);

// "" when the folder at `path` may be replaced: it is missing, or a folder
// whose files are all `replaceable` (subfolders are kept); else why not.
// *exists, when given, says whether anything is at `path`.
std::string CheckReplaceable(const std::string &path, ReplaceableName replaceable,
                             bool *exists = nullptr);

class OutputFolder {
 public:
  OutputFolder(std::string path, ReplaceableName replaceable);
  ~OutputFolder();
  OutputFolder(const OutputFolder &) = delete;
  OutputFolder &operator=(const OutputFolder &) = delete;

  // Makes the folder being built (and the destination's parents), once: ""
  // or "PATH: cannot be written: CAUSE".
  std::string Begin();

  // Puts the new folder in place of the earlier one: "" when done, else why
  // not, and the earlier folder as it was.
  std::string Commit();

  // Removes the folder being built and what it holds.
  void Discard();

  const std::string &path() const { return path_; }
  // The folder being built, once Begin succeeded.
  const std::string &building() const { return building_; }
  // The errno of a failed Begin.
  int error() const { return error_; }

  // A file written in the folder being built: removed with it.
  void Keep(RemovalId file);

 private:
  std::string path_;
  ReplaceableName replaceable_;
  std::string building_;
  RemovalId removal_ = 0;
  std::vector<RemovalId> files_;
  std::string failure_;
  int error_ = 0;
  bool begun_ = false;
  bool done_ = false;
};

// Makes `path` and its missing parents as folders: "" or the cause.
std::string MakeFolders(const std::string &path);

}  // namespace qpwhost
