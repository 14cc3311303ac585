// A sheet's cells as they are read: the reading runs on a worker thread (the
// library drives the host's callbacks to the end of the notebook), and its
// writer hands the cells over in chunks through a bounded queue. So a sheet
// of any size is walked with a few chunks in memory; when the consumer stops
// early, the reading runs on to its end without keeping anything.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "python/src/cell_values.h"
#include "python/src/read_file.h"

namespace qpwpy {

constexpr size_t kChunkCells = 4096;  // cells handed over at once
constexpr size_t kQueuedChunks = 4;   // chunks the reading may run ahead

class CellStream {
 public:
  // Starts reading the cells of the sheet of section `section` (from 0).
  CellStream(ReadSetup setup, size_t section);
  // Stops handing over cells and waits for the reading to end.
  ~CellStream();
  CellStream(const CellStream &) = delete;
  CellStream &operator=(const CellStream &) = delete;

  // The next chunk of cells in reading order, waiting for it; empty once the
  // sheet has been read.
  std::vector<CellValue> Next();
  // How the reading ended; call it once Next() came back empty.
  const FileRead &Result() const { return result_; }

  // For the writer on the worker thread: hands over one chunk, waiting while
  // the queue is full. False once the consumer has gone.
  bool Push(std::vector<CellValue> chunk);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<CellValue>> queue_;
  bool finished_ = false;  // the reading has ended
  bool cancelled_ = false;
  FileRead result_;
  std::thread worker_;
};

}  // namespace qpwpy
