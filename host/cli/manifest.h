// The manifest of a run: JSON Lines, one line a notebook in input order, then
// a line of totals. Each line says what the notebook was (path, size,
// digest, version), how its reading ended (status, exit code, message), what
// it held and every file written from it, with its size and digest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpwhost {

struct ManifestOutput {
  std::string path;  // as written: the output folder given and the path in it
  uint64_t size = 0;
  std::string sha256;
};

struct ManifestEntry {
  std::string file;  // the input's path, as it was opened
  uint64_t size = 0;
  std::string sha256;    // "" when the file could not be read
  uint16_t version = 0;  // the version word; 0 when there is none
  // "complete", "incomplete", "refused" (no notebook the library reads, or
  // one it refused) or "failed" (unreadable, out of memory, output failed).
  std::string status;
  std::string reason;  // the finer status ("not_a_notebook", "unreadable"...)
  // Passed over: found below a folder and no notebook, or unreadable; its
  // exit code is not the run's.
  bool skipped = false;
  int exitCode = 0;
  std::string message;  // the one line on it, "" when complete
  std::string folder;   // its folder in the output folders ("" without one)
  uint32_t sheets = 0;
  uint32_t graphs = 0;
  uint64_t cells = 0;
  std::vector<ManifestOutput> outputs;
};

struct ManifestTotals {
  uint64_t files = 0;
  uint64_t complete = 0;
  uint64_t incomplete = 0;
  uint64_t refused = 0;
  uint64_t failed = 0;
  uint64_t skipped = 0;
  uint64_t sheets = 0;
  uint64_t graphs = 0;
  uint64_t cells = 0;
  uint64_t outputs = 0;
  uint64_t outputBytes = 0;
  int exitCode = 0;  // the run's
};

// The entry's line, with its newline.
std::string ManifestLine(const ManifestEntry &entry);

// Counts the entry in the totals (not its exit code, which the run weighs).
void AddToTotals(const ManifestEntry &entry, ManifestTotals *totals);

// The line of totals, with its newline.
std::string TotalsLine(const ManifestTotals &totals);

// A path (bytes, as the file system gives them) as a JSON string: UTF-8 as it
// stands, escaped as JsonText escapes it; each byte that is no part of a
// UTF-8 character as \udcXX (XX the byte), as Python's os.fsdecode reads it.
std::string JsonPath(const std::string &path);

}  // namespace qpwhost
