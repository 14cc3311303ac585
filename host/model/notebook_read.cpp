#include "host/model/notebook_read.h"

#include "host/model/measure.h"
#include "host/model/notebook_model.h"
#include "host/session/problems.h"

namespace qpwhost {

namespace {

// Counts what the writers were given, for the message of a notebook that
// ends early.
class Counter : public Writer {
 public:
  explicit Counter(ReadOutcome *outcome) : outcome_(outcome) {}
  bool NeedsShownText() const override { return false; }
  void BeginSheet(const SheetInfo &) override { ++outcome_->sheets; }
  void Row(const SheetInfo &, const RowCells &row) override {
    for (const DocCell &c : row.cells) {
      outcome_->cells += IsBlank(c) ? 0u : 1u;
    }
  }
  void Graph(const GraphInfo &, const Drawing &) override { ++outcome_->graphs; }

 private:
  ReadOutcome *outcome_;
};

// The reading of a notebook whose sections are measured before they are
// written: each section is read to its end into the measurer, its start
// restored, and read again into the writers.
struct TwoPass {
  bool enabled = false;
  bool measuring = false;
  SavedPosition start;
  Measurer measurer;
  NotebookModel measureModel;
};

void StartMeasuring(Session &session, TwoPass *p) {
  p->start = SavePosition(session);
  p->measuring = true;
}

void StartWriting(Session &session, TwoPass *p) {
  RestorePosition(session, p->start);
  p->measuring = false;
}

// The model the reading feeds: the measure's while a section is measured.
NotebookModel *Fed(NotebookModel *written, TwoPass *p) {
  return p->measuring ? &p->measureModel : written;
}

// The model and the two passes, as the direct routines find them.
struct Feed {
  NotebookModel *written;
  TwoPass *twoPass;
};

void FeedDataCell(const uint8_t *record, void *context) {
  const Feed &feed = *static_cast<const Feed *>(context);
  ApplyDataCell(record, Fed(feed.written, feed.twoPass));
}

void FeedBreak(uint32_t kind, void *context) {
  const Feed &feed = *static_cast<const Feed *>(context);
  ApplyBreak(kind, Fed(feed.written, feed.twoPass));
}

bool SectionEnded(const Session &session) {
  return session.finished || !session.sectionStarted;
}

}  // namespace

ReadOutcome ReadNotebook(const FilterApi &api, HostFile *file, const ReadRequest &request,
                         const NotebookInfo &info, const std::vector<Writer *> &writers) {
  ReadOutcome outcome;
  // The measuring pass reads every text once more: only the written pass counts.
  CodePageHolder writtenText;
  CodePageHolder measuredText;
  if (!OpenCodePage(request.codePage, &writtenText.page) ||
      !OpenCodePage(request.codePage, &measuredText.page)) {
    outcome.refusal = "iconv knows no code page named '" + request.codePage + "'";
    return outcome;
  }
  Counter counter(&outcome);
  std::vector<Writer *> all = writers;
  all.push_back(&counter);
  NotebookModel model;
  StartModel(all, &writtenText.page, &model);
  TwoPass twoPass;
  for (const Writer *w : writers) {
    twoPass.enabled = twoPass.enabled || w->NeedsMeasure();
  }
  StartModel({&twoPass.measurer}, &measuredText.page, &twoPass.measureModel);
  model.measure = &twoPass.measurer.measure();

  SessionOptions options;
  options.firstColumn = request.firstColumn;
  options.lastColumn = request.lastColumn;
  options.pauseEvery = request.pauseEvery;
  options.fileSize = request.fileSize;
  options.maxCells = request.maxCells;
  options.stop = request.stop;
  options.observer = [&](const HostCall &call) { ApplyCall(call, Fed(&model, &twoPass)); };
  // Writers that see no calls take a sheet's cells and breaks without them.
  Feed feed{&model, &twoPass};
  if (model.callWriters.empty() && twoPass.measureModel.callWriters.empty()) {
    options.direct = {&feed, FeedDataCell, FeedBreak};
  }
  options.onOpen = [&](Session &session) {
    outcome.opened = true;
    model.stateApi = &api;
    model.state = session.state;
    for (Writer *w : writers) {
      w->BeginNotebook(info);
    }
    twoPass.measurer.BeginNotebook(info);
    if (twoPass.enabled) {
      StartMeasuring(session, &twoPass);
    }
  };
  options.onRead = [&](Session &session) {
    if (!twoPass.enabled || !SectionEnded(session)) {
      return;
    }
    if (twoPass.measuring) {
      StartWriting(session, &twoPass);
    } else if (!session.finished) {
      StartMeasuring(session, &twoPass);
    }
  };
  options.onStop = [&](Session &session) {
    if (!twoPass.measuring) {
      return false;
    }
    EndSection(&twoPass.measureModel);
    StartWriting(session, &twoPass);
    return true;
  };
  outcome.session = RunSession(api, file, request.fileId, options);
  // The state block is gone with the session.
  model.state = nullptr;
  EndSection(&model);
  outcome.refusal = RefusalProblem(outcome.session, request.fileId);
  outcome.sectionFault = SectionProblem(outcome.session);
  outcome.undefinedBytes = writtenText.page.undefined;
  return outcome;
}

std::string EndNotebook(const ReadEnd &end, const std::vector<Writer *> &writers) {
  for (Writer *w : writers) {
    w->EndNotebook(end);
  }
  return WritersFailure(writers);
}

}  // namespace qpwhost
