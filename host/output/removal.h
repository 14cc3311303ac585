// Files and folders that a run is still writing, removed when a signal ends
// it: SIGINT, SIGTERM, SIGHUP and SIGPIPE unlink every name still registered
// (files, then folders) and end the program as the signal would have. A file
// that passes a size limit (SIGXFSZ) fails its write instead, and the run
// learns of it from FileSizeLimitReached.
#pragma once

#include <string>

namespace qpwhost {

// A registered name; 0 is none.
using RemovalId = unsigned;

// Installs the handlers (once a process; later calls do nothing).
void RemoveOnSignals();

// Registers `path` (a file, or a folder when `folder`) for removal on a
// signal; 0 when it cannot be held (out of memory).
RemovalId RegisterRemoval(const std::string &path, bool folder);

// The name is no longer removed on a signal (it was renamed into place, or
// removed already). Does nothing for 0.
void UnregisterRemoval(RemovalId id);

// True once a write went past the process's file size limit (RLIMIT_FSIZE):
// libraries that write without checking have then lost bytes.
bool FileSizeLimitReached();

}  // namespace qpwhost
