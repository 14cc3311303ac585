#include "python/src/cell_stream.h"

namespace qpwpy {

namespace {

class StreamWriter : public qpwhost::Writer {
 public:
  StreamWriter(CellStream *stream, size_t section) : stream_(stream), section_(section) {}

  void Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) override {
    if (s.section != section_ || gone_) {
      return;
    }
    for (size_t i = 0; i < row.cells.size(); ++i) {
      if (!qpwhost::IsBlank(row.cells[i])) {
        chunk_.push_back(MakeCellValue(row.cells[i], row.row,
                                       s.firstColumn + static_cast<uint32_t>(i), s.dateOrigin));
      }
    }
    if (chunk_.size() >= kChunkCells) {
      Hand();
    }
  }

  void EndSheet(const qpwhost::SheetInfo &s) override {
    if (s.section == section_ && !gone_ && !chunk_.empty()) {
      Hand();
    }
  }

 private:
  void Hand() {
    gone_ = !stream_->Push(std::move(chunk_));
    chunk_ = {};
    chunk_.reserve(kChunkCells);
  }

  CellStream *stream_;
  size_t section_;
  std::vector<CellValue> chunk_;
  bool gone_ = false;
};

}  // namespace

CellStream::CellStream(ReadSetup setup, size_t section) {
  worker_ = std::thread([this, setup = std::move(setup), section] {
    StreamWriter writer(this, section);
    FileRead result = ReadNotebookFile(setup, {&writer});
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
    finished_ = true;
    changed_.notify_all();
  });
}

CellStream::~CellStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    queue_.clear();
    changed_.notify_all();
  }
  worker_.join();
}

bool CellStream::Push(std::vector<CellValue> chunk) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return cancelled_ || queue_.size() < kQueuedChunks; });
  if (cancelled_) {
    return false;
  }
  queue_.push_back(std::move(chunk));
  changed_.notify_all();
  return true;
}

std::vector<CellValue> CellStream::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return finished_ || !queue_.empty(); });
  if (queue_.empty()) {
    return {};
  }
  std::vector<CellValue> chunk = std::move(queue_.front());
  queue_.pop_front();
  changed_.notify_all();
  return chunk;
}

}  // namespace qpwpy
