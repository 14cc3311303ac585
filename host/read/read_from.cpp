/*
 * Reads one notebook from a path, a descriptor or bytes in memory into a set of writers and sums
 * up the outcome in one ReadResult. ReadFrom runs CheckSource, which classifies the source and
 * stops early if it is not admitted, then ReadChecked, which runs the library over it, and
 * FinishReading, which settles the status and ends the writers' notebook. The result is passed
 * along and filled in at each step, so later steps rely on the check, bytes and outcome set before
 * them.
 */
#include "host/read/read_from.h"

#include <unistd.h>

#include <future>
#include <system_error>

#include "host/file/fd_file.h"
#include "host/file/memory_file.h"
#include "host/session/session.h"

namespace qpwhost {

namespace {

std::string Count(uint64_t n, const char *noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

FileCheck CheckOf(const Source &source, CheckDepth depth) {
  // Bytes win over a descriptor, and a descriptor over a path, the same order in which ReadChecked
  // picks its source.
  if (source.bytes != nullptr) {
    return CheckNotebookBytes(*source.bytes, depth);
  }
  return source.fd >= 0 ? CheckNotebookFd(source.fd, depth) : CheckNotebookFile(source.path, depth);
}

// The check of every record, made beside the reading: only its end needs it.
std::future<FileCheck> CheckRecordsBeside(const Source &source) {
  try {
    // The thread holds source by reference, so the caller's object must live until the check ends.
    // The future of std::async waits for that in its destructor, which covers an early exit too.
    return std::async(std::launch::async,
                      [&source] { return CheckOf(source, CheckDepth::kRecords); });
  } catch (const std::system_error &) {
    // No thread after all: checked in turn.
  }
  std::promise<FileCheck> checked;
  // The value is set before the future is taken, so the caller gets one that is ready at once and
  // need not know which way was used.
  checked.set_value(CheckOf(source, CheckDepth::kRecords));
  return checked.get_future();
}

bool CannotBeRead(FileProblem p) {
  return p == FileProblem::kMissing || p == FileProblem::kCannotOpen ||
         p == FileProblem::kDirectory || p == FileProblem::kNotRegular ||
         p == FileProblem::kCannotRead;
}

bool Admitted(const FileCheck &check, Admit admit) {
  switch (admit) {
    case Admit::kAnyFile:
      return !CannotBeRead(check.problem);
    case Admit::kWhole:
      return check.problem == FileProblem::kNone;
    case Admit::kNotebooks:
      break;
  }
  return Readable(check);
}

void Fail(ReadStatus status, const std::string &cause, ReadResult *r) {
  r->status = status;
  r->cause = cause;
  r->message = StatusLine(*r);
}

// How a reading the library opened ended, before the writers are told.
ReadStatus StatusOfReading(const ReadResult &r) {
  const ReadOutcome &o = r.outcome;
  // A refusal can have several reasons at once, and the first match counts: user value faults give
  // kRefused even when the cell limit was also reached.
  if (!o.refusal.empty()) {
    const SessionResult &s = o.session;
    return s.userValueFaults != 0 ? ReadStatus::kRefused
           : s.cellLimit          ? ReadStatus::kStopped
           : s.outOfMemory        ? ReadStatus::kOutOfMemory
                                  : ReadStatus::kRefused;
  }
  // A truncated file counts as incomplete even when no section reported a fault.
  const bool cut = r.check.problem == FileProblem::kTruncated;
  return !o.sectionFault.empty() || cut ? ReadStatus::kIncomplete : ReadStatus::kComplete;
}

// How the file changed while it was read, or "": a read that ended short of
// the size it had at the start (it was cut), or another size or modification
// time at the end.
std::string ChangeWhileRead(const FdFile &file, const FileStamp &before, const FileStamp &after) {
  // A read that came up short is tested first, as it can name the byte; the stamps show only that
  // something differs.
  if (file.cut) {
    return "the notebook ends at byte " + std::to_string(file.cutAt) +
           ": the file was cut while it was read (it had " + Count(before.size, "byte") + ")";
  }
  if (before != after) {
    return "the file changed while it was read (" + Count(before.size, "byte") +
           " when the reading began, " + Count(after.size, "byte") + " at its end)";
  }
  return {};
}

// The library's reading of the open file into the writers.
ReadOutcome ReadHost(const FilterApi &api, HostFile *host, const ReadOptions &options,
                     const ReadResult &r, const std::vector<Writer *> &writers) {
  // The options are shared and constant, so the file's own id and size go into a copy of the
  // request.
  ReadRequest request = options.request;
  request.fileId = r.fileId;
  request.fileSize = r.bytes;
  return ReadNotebook(api, host, request, options.info, writers);
}

}  // namespace

Source Source::Path(const std::string &path) {
  Source s;
  s.name = path;
  s.path = path;
  return s;
}

Source Source::Descriptor(int fd, const std::string &name) {
  Source s;
  s.name = name;
  s.fd = fd;
  return s;
}

Source Source::Bytes(const std::vector<uint8_t> &bytes, const std::string &name,
                     MemoryFile *memory) {
  Source s;
  s.name = name;
  s.bytes = &bytes;
  s.memory = memory;
  return s;
}

std::string StatusLine(const ReadResult &r) {
  switch (r.status) {
    case ReadStatus::kComplete:
      return {};
    case ReadStatus::kOutputFailed:
      // The cause of a failed output already names what could not be written, so the notebook's
      // name is not put before it.
      return r.cause;
    case ReadStatus::kIncomplete:
      break;
    default:
      return r.name + ": " + r.cause;
  }
  const ReadOutcome &o = r.outcome;
  // With 2 sheets, 1 graph and 0 cells, the brackets hold "2 sheets, 1 graph, 0 cells".
  return r.name + ": incomplete: " + r.cause + "; the output holds what could be read (" +
         Count(o.sheets, "sheet") + ", " + Count(o.graphs, "graph") + ", " +
         Count(o.cells, "cell") + ")";
}

void SetOutputFailed(const std::string &failure, ReadResult *r) {
  // The first output failure is kept, and it replaces any other status, such as kIncomplete.
  if (r->status != ReadStatus::kOutputFailed) {
    Fail(ReadStatus::kOutputFailed, failure, r);
  }
}

ReadResult CheckSource(const Source &source, const ReadOptions &options) {
  ReadResult r;
  r.name = source.name;
  // With checkBeside only the head is checked here, and ReadChecked checks the records while the
  // library reads.
  r.check = CheckOf(source, options.checkBeside ? CheckDepth::kHead : CheckDepth::kRecords);
  if (!Admitted(r.check, options.admit)) {
    Fail(StatusOfCheck(r.check), r.check.cause, &r);
  }
  // An id given by the caller wins, even one equal to the default; otherwise the version found by
  // the check chooses it.
  r.fileId = options.fileIdGiven ? options.request.fileId : DefaultFileId(r.check.version);
  return r;
}

ReadResult ReadChecked(const FilterApi &api, const Source &source, const ReadOptions &options,
                       const ReadResult &checked, const std::vector<Writer *> &writers) {
  ReadResult r = checked;
  std::future<FileCheck> records;
  if (options.checkBeside) {
    records = CheckRecordsBeside(source);
  }
  std::string readError;
  std::string changed;  // how the file changed while it was read ("" if it did not)
  if (source.bytes != nullptr) {
    MemoryFile made = MakeMemoryFile(source.bytes->data(), source.bytes->size());
    // A caller that passes its own MemoryFile has it used as the host; otherwise a local one
    // serves for this reading.
    MemoryFile *file = source.memory != nullptr ? source.memory : &made;
    r.bytes = source.bytes->size();
    r.outcome = ReadHost(api, &file->host, options, r, writers);
  } else {
    FdFile file = WrapFd(source.fd);
    if (source.fd >= 0) {
      // A descriptor from the caller may stand anywhere, so the reading starts by going back to
      // byte 0.
      lseek(source.fd, 0, SEEK_SET);
    } else if (!OpenFdFile(source.path.c_str(), &file, &readError)) {
      readError = FdFileError(file);
    }
    if (file.fd >= 0) {
      // Taken before the first read and compared with a second stamp after the last, so that a
      // change in between shows.
      const FileStamp before = StampOfFd(file.fd);
      r.bytes = before.size;
      ShowWithinPositions(before.size, &file);
      r.outcome = ReadHost(api, &file.host, options, r, writers);
      readError = FdFileError(file);
      changed = ChangeWhileRead(file, before, StampOfFd(file.fd));
      // The callback runs after the reading but before the close below, so the descriptor it gets
      // is still open.
      if (options.withFile) {
        options.withFile(file.fd);
      }
      // Only a file opened here from a path is closed; a descriptor from the caller stays open.
      if (source.fd < 0) {
        CloseFdFile(&file);
      }
    }
  }
  if (records.valid()) {
    // Waits for the check to end. Its result replaces the one from the head, so FinishReading can
    // learn of a truncation found only in the records.
    r.check = records.get();
  }
  if (records.valid() && !Readable(r.check)) {
    Fail(StatusOfCheck(r.check), r.check.cause, &r);
    return r;
  }
  FinishReading(readError, changed, options, writers, &r);
  return r;
}

void FinishReading(const std::string &readError, const std::string &changed,
                   const ReadOptions &options, const std::vector<Writer *> &writers,
                   ReadResult *result) {
  ReadResult &r = *result;
  if (!readError.empty()) {
    Fail(ReadStatus::kUnreadable, readError, &r);
  } else if (!r.outcome.opened && r.check.problem == FileProblem::kTruncated) {
    // Cut before its first sheet, the notebook is refused by the library for
    // what the cut took; it is incomplete, with nothing read.
    Fail(ReadStatus::kIncomplete,
         "the notebook ends at byte " + std::to_string(r.check.endByte) + ", before its first " +
             "sheet: " + r.check.endCause,
         &r);
    // The forms show an empty notebook that ended early.
    r.outcome.opened = true;
    r.end.complete = false;
    r.end.reason = r.message;
    for (Writer *w : writers) {
      // The library never opened this notebook, so the writers are begun here; EndNotebook below
      // then closes an empty one.
      w->BeginNotebook(options.info);
    }
    if (std::string failure = EndNotebook(r.end, writers); !failure.empty()) {
      SetOutputFailed(failure, &r);
    }
    return;
  } else if (!r.outcome.opened) {
    // The writers are not told of a refused notebook, so none of them ends a notebook here.
    Fail(ReadStatus::kRefused, r.outcome.refusal, &r);
    return;
  } else if (!changed.empty() && StatusOfReading(r) == ReadStatus::kComplete) {
    // A change counts only where the reading would otherwise be complete; a section fault,
    // truncation or refusal keeps its own cause, set further down.
    Fail(ReadStatus::kIncomplete, changed, &r);
  }
  if (r.status != ReadStatus::kComplete) {
    // A reading that failed ends every form as one that ended early.
    r.end.complete = false;
    r.end.reason = r.message;
    // After a read error the notebook may or may not have been opened; only an opened one is ended
    // in the writers.
    if (r.outcome.opened) {
      if (std::string failure = EndNotebook(r.end, writers); !failure.empty()) {
        SetOutputFailed(failure, &r);
      }
    }
    return;
  }
  r.status = StatusOfReading(r);
  r.end.complete = r.status == ReadStatus::kComplete;
  if (r.status == ReadStatus::kIncomplete) {
    r.cause = r.check.problem == FileProblem::kTruncated
                  ? "the notebook ends at byte " + std::to_string(r.check.endByte) + ": " +
                        r.check.endCause
                  : r.outcome.sectionFault;
    r.message = StatusLine(r);
    // An incomplete reading gives the writers the whole message with its counts, while a refusal
    // below gives them the bare cause.
    r.end.reason = r.message;
  } else if (!r.end.complete) {
    r.cause = r.outcome.refusal;
    r.message = StatusLine(r);
    r.end.reason = r.cause;
  }
  // Ending the writers can itself fail, so this comes last and may turn even a complete reading
  // into kOutputFailed.
  if (std::string failure = EndNotebook(r.end, writers); !failure.empty()) {
    SetOutputFailed(failure, &r);
  }
}

ReadResult ReadFrom(const FilterApi &api, const Source &source, const ReadOptions &options,
                    const std::vector<Writer *> &writers) {
  const ReadResult checked = CheckSource(source, options);
  // A source that was not admitted returns here, before the library or any writer is called.
  if (checked.status != ReadStatus::kComplete) {
    return checked;
  }
  return ReadChecked(api, source, options, checked, writers);
}

ReadStatus StatusOfCheck(const FileCheck &check) {
  switch (check.problem) {
    case FileProblem::kEmpty:
    case FileProblem::kCompound:
    case FileProblem::kNotNotebook:
      return ReadStatus::kNotANotebook;
    case FileProblem::kVersion:
      return ReadStatus::kUnsupportedVersion;
    default:
      return ReadStatus::kUnreadable;
  }
}

}  // namespace qpwhost
