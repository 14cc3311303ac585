// qpw_read_file FILE: reads a notebook file straight through the library with
// host routines that do nothing (the benchmarks' null host), through the same
// file descriptor HostFile qpwview uses: the baseline qpwview's forms are
// timed against. Prints the cells delivered.
#include <cstdio>
#include <string>

#include "bench/null_host.h"
#include "host/file/fd_file.h"
#include "qpwfilter.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qpw_read_file NOTEBOOK\n");
    return 1;
  }
  qpwhost::FdFile file;
  std::string error;
  if (!qpwhost::OpenFdFile(argv[1], &file, &error)) {
    std::fprintf(stderr, "qpw_read_file: %s\n", error.c_str());
    return 2;
  }
  FilterState *state = PxAllocProc();
  LocalFile *local = nullptr;
  PxLocalUp(&file.host, &local, state);
  qpwbench::InstallNullHost(state);
  uint8_t info[QPW_OPEN_INFO_SIZE];
  int status = PxStreamOpen(local, QPW_FILE_ID_QPW, 0, info, state);
  qpwbench::NullHostState &host = qpwbench::HostState();
  while (status == 0) {
    PxStreamSection(local, state);
    host.lastBreak = 0;
    PxStreamRead(local, state);
    if (host.lastBreak != QPW_BREAK_SECTION) {
      break;
    }
  }
  PxStreamClose(local, state);
  HostFile *returned = nullptr;
  PxLocalDown(local, &returned, state);
  PxFreeProc(state);
  qpwhost::CloseFdFile(&file);
  std::printf("%llu cells\n", static_cast<unsigned long long>(host.cells));
  return status == 0 ? 0 : 3;
}
