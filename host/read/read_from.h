// The one way a front end reads a notebook: from a path, a descriptor or
// bytes, with its options, into its writers. The file is classified first
// (nothing reaches the library that is no notebook of a version it reads),
// then read through the library, and every writer's notebook ended; the
// result says in one status how it went, with the one-line message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/classify/file_check.h"
#include "host/library/filter_api.h"
#include "host/model/notebook_read.h"
#include "host/model/writer.h"
#include "host/read/read_status.h"

namespace qpwhost {

struct MemoryFile;  // file/memory_file.h

// Where a notebook's bytes are: a file by path, an open descriptor of a
// regular file (read from its start; the caller keeps owning it), or bytes in
// memory.
struct Source {
  std::string name;  // as messages name it: the path, "-", a file name
  std::string path;
  int fd = -1;
  const std::vector<uint8_t> *bytes = nullptr;
  // For bytes: the file the library reads them through, when the caller
  // watches its position; else one is made over them.
  MemoryFile *memory = nullptr;

  static Source Path(const std::string &path);
  static Source Descriptor(int fd, const std::string &name);
  static Source Bytes(const std::vector<uint8_t> &bytes, const std::string &name,
                      MemoryFile *memory = nullptr);
};

// Which files the library is given.
enum class Admit {
  kNotebooks,  // notebooks of a version the library reads, whole or cut short
  kWhole,      // only those whose records run whole to their end-of-file record
  kAnyFile     // any regular file that can be read (to see what the library makes of it)
};

struct ReadOptions {
  // The library's answers and bounds; its fileId is used when fileIdGiven,
  // else the one the notebook's version word calls for; its fileSize is set
  // from the file.
  ReadRequest request;
  bool fileIdGiven = false;
  NotebookInfo info;  // what the writers are told of the notebook
  Admit admit = Admit::kNotebooks;
  // The framing of every record is checked on a thread beside the reading,
  // rather than before it (only the head first).
  bool checkBeside = false;
  // Given the open file once the library has read it, before it is closed
  // (not for bytes in memory).
  std::function<void(int fd)> withFile;
};

struct ReadResult {
  ReadStatus status = ReadStatus::kComplete;
  std::string message;  // the one line (StatusLine); "" when complete
  std::string cause;    // what went wrong, in the status's terms ("" when complete)
  std::string name;     // the source's name
  FileCheck check;      // the file's classification
  uint32_t fileId = 0;  // the id the notebook was opened as
  uint64_t bytes = 0;   // the file's size
  ReadOutcome outcome;  // what the library delivered: counts, sections
  ReadEnd end;          // what the writers were told of the notebook's end
};

// The one line on a result, as every front end shows it: "<name>: <cause>",
// the incomplete line naming where the notebook ends and what the output
// holds, a writer's own failure as it stands, and "" when complete.
std::string StatusLine(const ReadResult &result);

// Sets a failure of the caller's own output after the reading (as of a
// stream it wrote to), unless a writer failed already.
void SetOutputFailed(const std::string &failure, ReadResult *result);

// The status of a file that its classification keeps from the library
// (not a notebook, a version it does not read, or one that cannot be read).
ReadStatus StatusOfCheck(const FileCheck &check);

// The file's classification as the options admit it: kComplete when the
// library may be given it, else the status and message of why not.
ReadResult CheckSource(const Source &source, const ReadOptions &options);

// Reads a source that CheckSource admitted (its result) into the writers,
// and ends their notebook once it was opened.
ReadResult ReadChecked(const FilterApi &api, const Source &source, const ReadOptions &options,
                       const ReadResult &checked, const std::vector<Writer *> &writers);

// The end of a reading through a file of the caller's own (ReadNotebook
// into the writers): `result` holds the file's check, name and size and what
// the library delivered; `readError` is a failed read of the file and
// `changed` how the file changed while it was read ("" for none). Sets the
// status and the message, and ends the writers' notebook once it was opened.
void FinishReading(const std::string &readError, const std::string &changed,
                   const ReadOptions &options, const std::vector<Writer *> &writers,
                   ReadResult *result);

// CheckSource, then ReadChecked: the whole reading.
ReadResult ReadFrom(const FilterApi &api, const Source &source, const ReadOptions &options,
                    const std::vector<Writer *> &writers);

}  // namespace qpwhost
