#include "host/write/background_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace qpwhost {

namespace {

// A batch is sent once it holds this many cells; this many batches exist, so
// the reading waits when the writers are that far behind.
constexpr size_t kBatchCells = 2048;
constexpr size_t kBatches = 6;

enum class EventKind { kBeginNotebook, kBeginSheet, kRow, kEndSheet, kGraph };

struct Event {
  EventKind kind;
  uint32_t row = 0;   // kRow: the row, and its cells in the batch
  size_t first = 0;   // kRow: its first cell; else the item of its kind
  size_t count = 0;
};

// What the reading handed on, in order. The cells keep their storage from
// use to use.
struct Batch {
  std::vector<Event> events;
  std::vector<DocCell> cells;
  size_t cellsUsed = 0;
  NotebookInfo info;
  std::vector<SheetInfo> sheets;
  std::vector<GraphInfo> graphs;
  std::vector<Drawing> drawings;

  void Clear() {
    events.clear();
    cellsUsed = 0;
    sheets.clear();
    graphs.clear();
    drawings.clear();
  }
};

// A cell as the writers' thread takes it: its shown text is made there.
void Take(const DocCell &from, DocCell *to) {
  to->kind = from.kind;
  to->fields = from.fields;
  to->alignment = from.alignment;
  to->attributes = from.attributes;
  if (from.kind == CellKind::kText) {
    to->text = from.text;
  } else {
    to->text.clear();
  }
  to->shown.clear();
}

// The shown text of each cell of a row, as the reading would have made it.
void MakeShownTexts(uint32_t dateOrigin, DocCell *cells, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    DocCell &c = cells[i];
    if (c.kind == CellKind::kText) {
      c.shown = c.text;
    } else if (!IsBlank(c)) {
      SetShownText(c.fields, dateOrigin, &c.shown);
    }
  }
}

// Batches on their way from one thread to the next, first in first out. It
// never holds more than all of them, so it allocates nothing.
struct Queue {
  std::array<Batch *, kBatches> batches{};
  size_t first = 0;
  size_t count = 0;
  std::condition_variable ready;
  bool ended = false;  // no batch comes after those it holds
};

// Two threads take what the reading sends: the first makes the shown texts,
// the second hands everything to the writers, and gives the batch back.
class BackgroundWriter : public Writer {
 public:
  explicit BackgroundWriter(std::vector<Writer *> writers) : writers_(std::move(writers)) {
    for (size_t i = 0; i < kBatches; ++i) {
      batches_.push_back(std::make_unique<Batch>());
      free_.batches[i] = batches_.back().get();
    }
    free_.count = kBatches;
  }

  ~BackgroundWriter() override { Stop(); }

  // False when the system gives no threads.
  bool Start() {
    try {
      shownThread_ = std::thread([this] { MakeShown(); });
    } catch (const std::system_error &) {
      return false;
    }
    try {
      writeThread_ = std::thread([this] { Write(); });
    } catch (const std::system_error &) {
      End(&sent_);
      shownThread_.join();
      return false;
    }
    return true;
  }

  bool NeedsShownText() const override { return false; }

  void BeginNotebook(const NotebookInfo &info) override {
    Batch &b = Current();
    b.info = info;
    b.events.push_back({EventKind::kBeginNotebook});
  }

  void BeginSheet(const SheetInfo &sheet) override {
    Batch &b = Current();
    b.sheets.push_back(sheet);
    b.events.push_back({EventKind::kBeginSheet, 0, b.sheets.size() - 1});
  }

  void Row(const SheetInfo &, const RowCells &row) override {
    Batch &b = Current();
    const size_t first = b.cellsUsed;
    if (b.cells.size() < first + row.cells.size()) {
      b.cells.resize(first + row.cells.size());
    }
    for (size_t i = 0; i < row.cells.size(); ++i) {
      Take(row.cells[i], &b.cells[first + i]);
    }
    b.cellsUsed += row.cells.size();
    b.events.push_back({EventKind::kRow, row.row, first, row.cells.size()});
    if (b.cellsUsed >= kBatchCells) {
      Send();
    }
  }

  void EndSheet(const SheetInfo &sheet) override {
    Batch &b = Current();
    b.sheets.push_back(sheet);
    b.events.push_back({EventKind::kEndSheet, 0, b.sheets.size() - 1});
  }

  void Graph(const GraphInfo &graph, const Drawing &drawing) override {
    Batch &b = Current();
    b.graphs.push_back(graph);
    b.drawings.push_back(drawing);
    b.events.push_back({EventKind::kGraph, 0, b.graphs.size() - 1});
  }

  void EndNotebook(const ReadEnd &end) override {
    Stop();
    if (failure_) {
      std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    for (Writer *w : writers_) {
      w->EndNotebook(end);
    }
  }

  std::string Failure() const override {
    for (const Writer *w : writers_) {
      if (std::string failure = w->Failure(); !failure.empty()) {
        return failure;
      }
    }
    return {};
  }

  std::string Notice() const override {
    for (const Writer *w : writers_) {
      if (std::string notice = w->Notice(); !notice.empty()) {
        return notice;
      }
    }
    return {};
  }

 private:
  // The next batch of `queue`, or nullptr once it has ended.
  Batch *Next(Queue *queue) {
    std::unique_lock<std::mutex> lock(mutex_);
    queue->ready.wait(lock, [queue] { return queue->count != 0 || queue->ended; });
    if (queue->count == 0) {
      return nullptr;
    }
    Batch *b = queue->batches[queue->first];
    queue->first = (queue->first + 1) % kBatches;
    --queue->count;
    return b;
  }

  void Put(Batch *b, Queue *queue) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue->batches[(queue->first + queue->count) % kBatches] = b;
      ++queue->count;
    }
    queue->ready.notify_one();
  }

  void End(Queue *queue) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue->ended = true;
    }
    queue->ready.notify_one();
  }

  // Runs a step of a thread; after a failure the rest is not written, only
  // passed on.
  template <typename Step>
  void Guarded(Step step) {
    if (failed_.load(std::memory_order_acquire)) {
      return;
    }
    try {
      step();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) {
        failure_ = std::current_exception();
      }
      failed_.store(true, std::memory_order_release);
    }
  }

  // The batch being filled: a free one, once the writers have given it back.
  Batch &Current() {
    if (current_ == nullptr) {
      current_ = Next(&free_);
    }
    return *current_;
  }

  void Send() {
    Put(current_, &sent_);
    current_ = nullptr;
  }

  // Sends what is left and waits until the writers have written it all.
  void Stop() {
    if (!shownThread_.joinable()) {
      return;
    }
    if (current_ != nullptr && !current_->events.empty()) {
      Send();
    }
    End(&sent_);
    shownThread_.join();
    writeThread_.join();
  }

  void MakeShown() {
    uint32_t dateOrigin = 0;
    while (Batch *b = Next(&sent_)) {
      Guarded([&] {
        for (const Event &e : b->events) {
          if (e.kind == EventKind::kBeginSheet) {
            dateOrigin = b->sheets[e.first].dateOrigin;
          } else if (e.kind == EventKind::kRow) {
            MakeShownTexts(dateOrigin, b->cells.data() + e.first, e.count);
          }
        }
      });
      Put(b, &shown_);
    }
    End(&shown_);
  }

  void Write() {
    while (Batch *b = Next(&shown_)) {
      Guarded([&] { Write(*b); });
      b->Clear();
      Put(b, &free_);
    }
  }

  void Write(const Batch &b) {
    for (const Event &e : b.events) {
      switch (e.kind) {
        case EventKind::kBeginNotebook:
          for (Writer *w : writers_) {
            w->BeginNotebook(b.info);
          }
          break;
        case EventKind::kBeginSheet:
          sheet_ = b.sheets[e.first];
          for (Writer *w : writers_) {
            w->BeginSheet(sheet_);
          }
          break;
        case EventKind::kRow: {
          const RowCells row{e.row, CellSpan{b.cells.data() + e.first, e.count}};
          for (Writer *w : writers_) {
            w->Row(sheet_, row);
          }
          break;
        }
        case EventKind::kEndSheet:
          for (Writer *w : writers_) {
            w->EndSheet(b.sheets[e.first]);
          }
          break;
        case EventKind::kGraph:
          for (Writer *w : writers_) {
            w->Graph(b.graphs[e.first], b.drawings[e.first]);
          }
          break;
      }
    }
  }

  std::vector<Writer *> writers_;
  std::vector<std::unique_ptr<Batch>> batches_;
  Batch *current_ = nullptr;  // the reading thread's
  SheetInfo sheet_;           // the writing thread's: the sheet being written
  std::mutex mutex_;          // the queues, and the failure
  Queue sent_;                // from the reading to the shown texts
  Queue shown_;               // from the shown texts to the writers
  Queue free_;                // back to the reading
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;  // the first failure, thrown again at the end
  std::thread shownThread_;
  std::thread writeThread_;
};

}  // namespace

std::unique_ptr<Writer> MakeBackgroundWriter(std::vector<Writer *> writers) {
  auto background = std::make_unique<BackgroundWriter>(std::move(writers));
  if (!background->Start()) {
    return nullptr;
  }
  return background;
}

}  // namespace qpwhost
