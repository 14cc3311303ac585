// The outputs a run names, checked against its inputs before anything is
// read: no output may replace a notebook being read (the same file, or a
// notebook in a folder that is replaced as a whole), and no two outputs may
// be the same file.
#pragma once

#include <string>
#include <vector>

namespace qpwhost {

struct Destination {
  std::string option;  // "--html", "--output"
  std::string path;
  bool folder = false;  // a folder replaced as a whole
  // Below a folder that is not there, so that nothing is at `path`: nothing
  // need be asked of it.
  bool absent = false;
};

// Whether nothing is at `path`: true only when it is known not to be there.
bool Absent(const std::string &path);

// "" when the outputs are clear of the inputs and of each other; else the
// usage error, naming both.
std::string CheckDestinations(const std::vector<Destination> &outputs,
                              const std::vector<std::string> &inputs);

// "" when the folder a file is to be written in is there, else
// "PATH: cannot be written: CAUSE".
std::string CheckFolderOf(const std::string &path);

}  // namespace qpwhost
