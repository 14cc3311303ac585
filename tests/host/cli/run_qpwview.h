// Runs the built qpwview program for the tests and collects what it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpwhost {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// qpwview with `args`, stdin empty.
ProgramRun RunQpwview(const std::vector<std::string> &args);

// The same with the program's memory capped at `memoryMb` (its address space,
// or in a sanitizer build the resident memory past which allocations fail)
// and its time at `seconds`, after which it is killed (exitCode -1).
ProgramRun RunQpwviewCapped(const std::vector<std::string> &args, unsigned memoryMb,
                            unsigned seconds);

// The same with `input` written to its stdin through a pipe.
ProgramRun RunQpwviewPiped(const std::vector<std::string> &args, const std::vector<uint8_t> &input,
                           unsigned memoryMb = 0, unsigned seconds = 0);

// The program at argv[0] (a path) with the arguments after it, stdin empty
// or `input` through a pipe; capped as above.
ProgramRun RunProgram(std::vector<std::string> argv);
ProgramRun RunProgramCapped(std::vector<std::string> argv, unsigned memoryMb, unsigned seconds);
ProgramRun RunProgramPiped(std::vector<std::string> argv, const std::vector<uint8_t> &input,
                           unsigned memoryMb, unsigned seconds);

// A new empty directory under $TMPDIR (or /tmp), removed at process exit.
std::string MakeTempDir();

void WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes);
std::string ReadFileText(const std::string &path);

}  // namespace qpwhost
