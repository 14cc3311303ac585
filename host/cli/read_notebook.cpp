#include "host/cli/read_notebook.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/check/check_resume.h"
#include "host/cli/exit_status.h"
#include "host/cli/named_json.h"
#include "host/cli/notebook_finish.h"
#include "host/cli/notebook_outputs.h"
#include "host/cli/sha256.h"
#include "host/cli/stdout_lines.h"
#include "host/model/notebook_read.h"
#include "host/output/stream_failure.h"
#include "host/read/read_from.h"

namespace qpwhost {

namespace {

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CheckResumeOf(const Options &o, const Input &in, const FilterApi &api, uint32_t fileId,
                  std::ostream &out) {
  ResumeCheck check = CheckResume(api, in.name, fileId, static_cast<uint16_t>(o.firstColumn),
                                  static_cast<uint16_t>(o.lastColumn));
  if (!check.problem.empty()) {
    return Fail(kExitRefused, in.name + ": " + check.problem);
  }
  if (!check.difference.empty()) {
    return Fail(kExitResumeDiffers, in.name + ": resumed reading differs: " + check.difference);
  }
  out << "check-resume: " << in.name << ": " << check.positions << " positions saved (of "
      << check.breaks << " breaks), " << check.restores
      << " restores into the same and a new block, each identical to the straight read for up to "
      << check.window << " calls (of " << check.calls << ")\n";
  return kExitOk;
}

// When a notebook was made, for the workbook's creation time: the time
// SOURCE_DATE_EPOCH gives (seconds since 1970), else the file's modification
// time; -1 (the time of writing) for standard input without it.
int64_t CreatedTime(const Input &in) {
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != 0 && std::strlen(epoch) < 19 &&
      std::strspn(epoch, "0123456789") == std::strlen(epoch)) {
    return std::strtoll(epoch, nullptr, 10);
  }
  struct stat info {};
  if (in.fd < 0 && stat(in.name.c_str(), &info) == 0) {
    return static_cast<int64_t>(info.st_mtime);
  }
  return -1;
}

// How the options read a notebook.
ReadOptions ReadOptionsOf(const Options &o, const Input &in, bool several) {
  ReadOptions options;
  options.request.firstColumn = static_cast<uint16_t>(o.firstColumn);
  options.request.lastColumn = static_cast<uint16_t>(o.lastColumn);
  options.request.pauseEvery = o.pause;
  options.request.codePage = o.encoding;
  options.fileIdGiven = o.fileId.has_value();
  options.request.fileId = o.fileId.value_or(0);
  options.info.title = in.fd >= 0 ? "stdin" : BaseName(in.name);
  options.info.source = in.name;
  options.info.values = o.values;
  options.info.wide = o.wide;
  options.info.escapeFormulas = o.escapeFormulas;
  options.info.created = CreatedTime(in);
  // The trace shows the library's calls for whatever file it is given; the
  // other forms refuse what is no notebook of a version the library reads,
  // and with --strict also a notebook that was cut short. Without those,
  // and where the reading may take threads, the notebook's head decides and
  // its records are checked beside the reading.
  options.admit = o.trace ? Admit::kAnyFile : o.strict ? Admit::kWhole : Admit::kNotebooks;
  options.checkBeside = !o.trace && !o.strict && !o.checkResume && ReadsOnThreads(o, several);
  return options;
}

}  // namespace

int ViewOne(const Options &o, Input *in, const FilterApi &api, bool several, const Streams &s) {
  ManifestEntry &entry = in->entry;
  entry.file = in->name;
  if (!in->problem.empty()) {
    entry.status = "failed";
    entry.reason = StatusName(ReadStatus::kUnreadable);
    entry.skipped = in->found;
    entry.message = in->name + ": " + in->problem;
    return Fail(kExitFile, entry.message, s.err);
  }
  const Source source = in->fd >= 0 ? Source::Descriptor(in->fd, in->name) : Source::Path(in->name);
  ReadOptions options = ReadOptionsOf(o, *in, several);
  if (in->digest) {
    options.withFile = [in](int fd) {
      std::string error;
      in->digested = Sha256OfFd(fd, &in->entry.sha256, &in->entry.size, &error);
    };
  }
  const ReadResult checked = CheckSource(source, options);
  if (checked.status != ReadStatus::kComplete) {
    Account(*in, checked, &entry);
    return Fail(ExitCodeOf(checked.status), checked.message, s.err);
  }
  if (o.checkResume) {
    const int code = CheckResumeOf(o, *in, api, checked.fileId, s.out);
    s.out.flush();
    return s.out ? code : Worse(code, Fail(kExitFile, StreamFailure(s.out), s.err));
  }
  const auto start = std::chrono::steady_clock::now();
  // A first reading lists the sections, for --list and to find those that
  // --sheet and --graph name before anything is written.
  std::vector<bool> picked;
  const bool picks = !o.sheets.empty() || !o.graphs.empty();
  if (o.list || picks) {
    SectionLister lister;
    ReadOptions listing = options;
    listing.checkBeside = false;
    if (!o.list) {
      listing.withFile = nullptr;  // digested where it is read into the outputs
    }
    // The listing says where a notebook cut short ends: its records are
    // checked before it, where the reading checks them beside itself.
    const ReadResult listChecked = options.checkBeside ? CheckSource(source, listing) : checked;
    if (listChecked.status != ReadStatus::kComplete) {
      Account(*in, listChecked, &entry);
      return Fail(ExitCodeOf(listChecked.status), listChecked.message, s.err);
    }
    const ReadResult listed = ReadChecked(api, source, listing, listChecked, {&lister});
    if (!listed.outcome.opened || listed.status == ReadStatus::kUnreadable) {
      Account(*in, listed, &entry);
      return Fail(ExitCodeOf(listed.status), listed.message, s.err);
    }
    if (o.list) {
      if (several) {
        Heading(o, in, s);
      }
      PrintSections(lister.sections(), s.out);
      Account(*in, listed, &entry);
      s.out.flush();
      if (!s.out) {
        return Fail(kExitFile, StreamFailure(s.out), s.err);
      }
      // A notebook cut short lists what could be read, and says where it ends.
      if (listed.status != ReadStatus::kComplete && listed.status != ReadStatus::kStopped) {
        return Fail(ExitCodeOf(listed.status), listed.message, s.err);
      }
      return kExitOk;
    }
    std::string error;
    if (!PickSections(lister.sections(), o.sheets, o.graphs, &picked, &error)) {
      entry.status = "failed";
      entry.reason = "usage";
      entry.message = in->name + ": " + error;
      return Fail(kExitUsage, entry.message, s.err);
    }
  }
  // JSON of several notebooks is JSON Lines, each document naming its file;
  // the cell listing's lines name it too.
  const std::string form = o.form->name;
  const bool named = !o.trace && o.outputDir.empty() &&
                     ((form == "json" && several) || (form == "cells" && (several || o.withFile)));
  std::unique_ptr<NamedJsonBuffer> namer;
  std::unique_ptr<std::ostream> namedOut;
  if (named) {
    namer = std::make_unique<NamedJsonBuffer>(
        s.out, JsonPath(in->name), form == "json" ? NamedJson::kDocument : NamedJson::kLines);
    namedOut = std::make_unique<std::ostream>(namer.get());
  }
  std::ostream &formOut = named ? *namedOut : s.out;
  Outputs outputs;
  BuildOutputs(o, *in, several, formOut, picks ? &picked : nullptr, &outputs);
  const bool headed = several && !o.trace && o.outputDir.empty() && o.form->headed;
  if (headed) {
    Heading(o, in, s);
  }
  ReadResult r = ReadChecked(api, source, options, checked, outputs.writers);
  if (namer) {
    namer->Finish();
  }
  // The files take their places once the notebook was read into them.
  if (r.outcome.opened && r.status != ReadStatus::kOutputFailed) {
    if (std::string failure = CommitOutputs(&outputs); !failure.empty()) {
      SetOutputFailed(failure, &r);
    }
  }
  int code = Finish(o, *in, &r, outputs, s);
  Account(*in, r, &entry);
  entry.message = r.message;
  if (o.verbose && r.outcome.opened) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Say(SummaryLine(*in, r, took.count()), s.err);
  }
  return code;
}

}  // namespace qpwhost
