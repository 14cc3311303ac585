// The exit codes of qpwview, the one a reading's status gives, and the line
// on stderr that says why.
#pragma once

#include <iostream>
#include <string>

#include "host/read/read_status.h"

namespace qpwhost {

enum ExitCode {
  kExitOk = 0,
  kExitUsage = 1,
  kExitFile = 2,
  kExitRefused = 3,
  kExitLibrary = 4,
  kExitResumeDiffers = 5,
  kExitIncomplete = 6
};

// The exit status of a notebook's reading.
int ExitCodeOf(ReadStatus status);

// One line on stderr: its control characters escaped, so that a file name
// or a notebook's text in it can neither act on the terminal nor start a
// second line.
void Say(const std::string &line, std::ostream &err = std::cerr);

// Says the message, and gives the code.
int Fail(int code, const std::string &message, std::ostream &err = std::cerr);

// The worse of two exit codes: the higher, an incomplete notebook (6) below
// every other failure.
int Worse(int a, int b);

}  // namespace qpwhost
