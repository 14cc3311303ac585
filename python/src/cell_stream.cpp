/*
 * Reads a notebook for a stream and passes on the non-blank cells of one section in chunks. The
 * reader drives it through Row and EndSheet, which fill and flush chunk_, while Hand pushes it.
 * Once a push returns false, gone_ makes both ignore further calls.
 */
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
    // Checked only after a whole row, so a chunk can exceed kChunkCells: 4090 cells held plus a
    // row of 20 hands over 4110.
    if (chunk_.size() >= kChunkCells) {
      Hand();
    }
  }

  void EndSheet(const qpwhost::SheetInfo &s) override {
    if (s.section != section_ || gone_) {
      return;
    }
    if (!chunk_.empty()) {
      Hand();
    }
    // The rest of the notebook holds none of the sheet's cells.
    stream_->control.writerStopped = true;
    stream_->Stop();
  }

 private:
  void Hand() {
    gone_ = !stream_->Push(std::move(chunk_));
    // A moved-from vector has unspecified contents, so it is replaced before the next row is
    // added.
    chunk_ = {};
    chunk_.reserve(kChunkCells);
  }

  CellStream *stream_;
  size_t section_;
  std::vector<CellValue> chunk_;
  bool gone_ = false;
};

}  // namespace

std::unique_ptr<CellStream> StartCellStream(std::shared_ptr<const NotebookFile> file,
                                            ReadSetup setup, size_t section) {
  return std::make_unique<CellStream>(
      [file = std::move(file), setup = std::move(setup), section](CellStream *stream) {
        StreamWriter writer(stream, section);
        return ReadNotebookFile(*file, setup, {&writer}, &stream->control);
      },
      kQueuedChunks);
}

}  // namespace qpwpy
