// The notebooks of a command line: files as named, and with --recursive every
// regular file below a folder, in a sorted, stable order.
#pragma once

#include <string>
#include <vector>

namespace qpwhost {

struct WalkOptions {
  bool recursive = false;            // -r: folders are walked
  bool follow = false;               // -L: symbolic links below a folder are followed
  std::vector<std::string> include;  // --include GLOB: only files whose name matches one
  std::vector<std::string> exclude;  // --exclude GLOB: no file or folder whose name matches one
};

// One input of a run.
struct InputFile {
  std::string path;      // as it is opened: as named, or the folder named and the path below it
  std::string relative;  // below the folder named, or the name of the file named ("stdin" for -)
  bool found = false;    // found below a folder, not named on the command line
  // Why it cannot be read, found before any reading ("" when it may be).
  std::string problem;
};

struct Walk {
  std::vector<InputFile> inputs;
  // What was passed over below the folders, one line each ("<path>: <why>"):
  // links not followed, link loops, devices, pipes and sockets.
  std::vector<std::string> passed;
};

// The inputs of the command line's arguments, in their order; a folder's files
// in the byte order of their paths below it, each folder's files before those
// of the folders after it. "-" stands for standard input.
Walk WalkInputs(const std::vector<std::string> &arguments, const WalkOptions &options);

}  // namespace qpwhost
