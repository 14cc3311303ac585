#include "host/write/background_writer.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "host/write/handoff.h"

namespace qpwhost {

namespace {

// A batch is sent once it holds this many cells; this many batches exist, so
// the reading waits when the writers are that far behind.
constexpr size_t kBatchCells = 2048;
constexpr size_t kBatches = 4;

enum class EventKind { kBeginNotebook, kBeginSheet, kRow, kEndSheet, kGraph };

struct Event {
  EventKind kind;
  uint32_t row = 0;  // kRow: the row, and its cells in the batch
  size_t first = 0;  // kRow: its first cell; else the item of its kind
  size_t count = 0;
};

// A cell as it goes to the writers' thread: what the row held of it, its
// label's text in the batch's texts. Its shown text is made there.
struct PackedCell {
  CellKind kind;
  uint16_t alignment;
  uint16_t attributes;
  uint32_t textBegin;  // labels: the text at texts[textBegin, textBegin + textSize)
  uint32_t textSize;
  DataCellFields fields;
};

// What the reading handed on, in order. The storage is kept from use to use.
struct Batch {
  std::vector<Event> events;
  std::vector<PackedCell> cells;
  std::string texts;
  NotebookInfo info;
  std::vector<SheetInfo> sheets;
  std::vector<GraphInfo> graphs;
  std::vector<Drawing> drawings;

  void Clear() {
    events.clear();
    cells.clear();
    texts.clear();
    sheets.clear();
    graphs.clear();
    drawings.clear();
  }

  void Pack(const DocCell &c) {
    PackedCell p{c.kind, c.alignment, c.attributes, 0, 0, c.fields};
    if (c.kind == CellKind::kText) {
      p.textBegin = static_cast<uint32_t>(texts.size());
      p.textSize = static_cast<uint32_t>(c.text.size());
      texts += c.text;
    }
    cells.push_back(p);
  }

  // The packed cell in *c, with its shown text as the reading would make it
  // when `shown` (else none, as the reading leaves it).
  void Unpack(const PackedCell &p, uint32_t dateOrigin, bool shown, DocCell *c) const {
    c->kind = p.kind;
    c->fields = p.fields;
    c->alignment = p.alignment;
    c->attributes = p.attributes;
    c->shown.clear();
    if (p.kind == CellKind::kText) {
      c->text.assign(texts, p.textBegin, p.textSize);
    } else {
      c->text.clear();
    }
    if (shown && !IsBlank(*c)) {
      SetCellShown(dateOrigin, c);
    }
  }
};

// A thread takes what the reading sends, hands it to the writers and gives
// the batch back.
class BackgroundWriter : public Writer {
 public:
  explicit BackgroundWriter(std::vector<Writer *> writers) : writers_(std::move(writers)) {
    for (const Writer *w : writers_) {
      makeShown_ = makeShown_ || w->NeedsShownText();
    }
    for (size_t i = 0; i < kBatches; ++i) {
      batches_.push_back(std::make_unique<Batch>());
      free_.Put(batches_.back().get());
    }
  }

  ~BackgroundWriter() override { Stop(); }

  // False when the system gives no thread.
  bool Start() {
    try {
      thread_ = std::thread([this] { Write(); });
    } catch (const std::system_error &) {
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
    b.events.push_back({EventKind::kRow, row.row, b.cells.size(), row.cells.size()});
    for (const DocCell &c : row.cells) {
      b.Pack(c);
    }
    if (b.cells.size() >= kBatchCells) {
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
    failure_.Rethrow();
    for (Writer *w : writers_) {
      w->EndNotebook(end);
    }
  }

  std::string Failure() const override { return WritersFailure(writers_); }

  std::string Notice() const override { return WritersNotice(writers_); }

 private:
  // The batch being filled: a free one, once the writers have given it back.
  Batch &Current() {
    if (current_ == nullptr) {
      current_ = free_.Next();
    }
    return *current_;
  }

  void Send() {
    sent_.Put(current_);
    current_ = nullptr;
  }

  // Sends what is left and waits until the writers have written it all.
  void Stop() {
    if (!thread_.joinable()) {
      return;
    }
    if (current_ != nullptr && !current_->events.empty()) {
      Send();
    }
    sent_.End();
    thread_.join();
  }

  void Write() {
    while (Batch *b = sent_.Next()) {
      failure_.Run([&] { Write(*b); });
      b->Clear();
      free_.Put(b);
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
          if (row_.size() < e.count) {
            row_.resize(e.count);
          }
          for (size_t i = 0; i < e.count; ++i) {
            b.Unpack(b.cells[e.first + i], sheet_.dateOrigin, makeShown_, &row_[i]);
          }
          const RowCells row{e.row, CellSpan{row_.data(), e.count}};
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
  bool makeShown_ = false;  // a writer needs the cells' shown texts
  std::vector<std::unique_ptr<Batch>> batches_;
  Batch *current_ = nullptr;  // the reading thread's
  // The writing thread's: the sheet being written, and the row it is given.
  SheetInfo sheet_;
  std::vector<DocCell> row_;
  BatchQueue<Batch, kBatches> sent_;  // from the reading to the writers
  BatchQueue<Batch, kBatches> free_;  // back to the reading
  FirstFailure failure_;              // thrown again at the end
  std::thread thread_;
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
