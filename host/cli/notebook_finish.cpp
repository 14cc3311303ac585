/*
 * Turns the result of a reading into an exit code, lines on stderr and manifest fields. Finish
 * tests for failures from the gravest down and says its notes in between, so the order of its
 * steps decides what the user sees. It may also change the result, when stdout turns out to have
 * failed; Account must therefore come after it for the manifest to tell of that.
 */
#include "host/cli/notebook_finish.h"

#include <algorithm>
#include <cstdio>

#include "host/cli/exit_status.h"
#include "host/output/stream_failure.h"

namespace qpwhost {

namespace {

// "1 sheet", "2 sheets".
std::string Count(uint64_t n, const char *noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The manifest's status of a reading.
const char *ManifestStatus(ReadStatus status) {
  switch (status) {
    case ReadStatus::kComplete:
    case ReadStatus::kStopped:
      return "complete";
    case ReadStatus::kIncomplete:
      return "incomplete";
    case ReadStatus::kRefused:
    case ReadStatus::kNotANotebook:
    case ReadStatus::kUnsupportedVersion:
      return "refused";
    case ReadStatus::kUnreadable:
    case ReadStatus::kOutOfMemory:
    case ReadStatus::kOutputFailed:
      break;
  }
  return "failed";
}

// Whether a file found below a folder is passed over: no notebook, or
// unreadable; it does not weigh on the run's exit status.
bool PassedOver(const Input &in, ReadStatus status) {
  // A file named by the user itself is not passed over, and neither is a found one that ends as
  // kRefused: both weigh on the exit status.
  return in.found &&
         (status == ReadStatus::kNotANotebook || status == ReadStatus::kUnsupportedVersion ||
          status == ReadStatus::kUnreadable);
}

}  // namespace

std::string SummaryLine(const Input &in, const ReadResult &r, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f s", seconds);
  return in.name + ": " + Count(r.outcome.sheets, "sheet") + ", " +
         Count(r.outcome.graphs, "graph") + ", " + Count(r.outcome.cells, "cell") + ", " +
         Count(r.bytes, "byte") + ", " + time;
}

int Finish(const Options &o, const Input &in, ReadResult *r, const Outputs &outputs,
           const Streams &s) {
  // Nothing was read, so neither the stream nor the writers have anything to tell.
  if (!r->outcome.opened || r->status == ReadStatus::kUnreadable) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  // A full disk or a closed pipe may show only once the buffered output is pushed out, so the
  // stream is tested after the flush.
  s.out.flush();
  if (!s.out) {
    SetOutputFailed(StreamFailure(s.out), r);
  }
  if (r->status == ReadStatus::kOutputFailed) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  // Quiet and trace silence the notes only; failures are still said.
  const bool notes = !o.quiet && !o.trace;
  const uint64_t undefined = r->outcome.undefinedBytes;
  if (notes && undefined != 0) {
    Say(in.name + ": " + Count(undefined, "byte") + " of text not defined in " + o.encoding +
            ", shown as U+FFFD",
        s.err);
  }
  for (const Writer *w : outputs.writers) {
    const std::string notice = notes ? w->Notice() : std::string();
    // One line on stderr for each line of the notice, each with the notebook's name. Without a
    // further newline find gives npos, which min turns into the end; "a\nb" gives a and b, and a
    // newline at the end adds no empty line.
    for (size_t at = 0, stop = 0; at < notice.size(); at = stop + 1) {
      stop = std::min(notice.find('\n', at), notice.size());
      Say(in.name + ": " + notice.substr(at, stop - at), s.err);
    }
  }
  // The notes above are said for an incomplete reading too; the hints below need a complete one,
  // as they rest on its counts of graphs and sheets.
  if (r->status != ReadStatus::kComplete) {
    return Fail(ExitCodeOf(r->status), r->message, s.err);
  }
  for (const FormOutput &output : o.outputs) {
    if (notes && output.form->graphsOnly && r->outcome.graphs == 0) {
      Say(in.name + ": the notebook has no graph sections; " + output.form->option + " " +
              output.path + " has no picture of it",
          s.err);
    }
  }
  // Said only where sheets were left out without the user's asking: more than one sheet, stdout as
  // the target and no selection made.
  if (notes && o.form->firstSheetOnly && o.outputDir.empty() && !outputs.selection &&
      r->outcome.sheets > 1) {
    Say(in.name + ": " + std::to_string(r->outcome.sheets) +
            " sheets; stdout holds the first only (--output DIR writes them all, --sheet picks "
            "one)",
        s.err);
  }
  return kExitOk;
}

// Fills only what the reading itself knows. Digest, outputs, folder and exit code are set apart
// from this, by View and the functions it calls.
void Account(const Input &in, const ReadResult &r, ManifestEntry *e) {
  e->status = ManifestStatus(r.status);
  e->reason = StatusName(r.status);
  e->skipped = PassedOver(in, r.status);
  e->message = r.message;
  e->version = r.check.version;
  e->sheets = r.outcome.sheets;
  e->graphs = r.outcome.graphs;
  e->cells = r.outcome.cells;
}

}  // namespace qpwhost
