// What the WebAssembly build hands to the page's worker: numbered events,
// each with a text or bytes, sent through the one function the worker gives
// the module (Module.qpwEvent).
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace qpwweb {

enum class Event {
  kSheet = 1,     // JSON: section, number, label, firstColumn, columns [{name, width}]
  kRows = 2,      // JSON: [[row, [cell, ...]], ...], a cell [shown, style, type] or 0 when
                  // blank, with its value as data after the type where that is not the shown
                  // text (type: CellType, number 0 to text 4)
  kEndSheet = 3,  // JSON: section, rows, columns (the used range)
  kGraph = 4,     // JSON: section, number, label
  kSvg = 5,       // the graph's SVG picture, as qpwview --svg writes it
  kProgress = 6,  // JSON: cells (read so far)
  kEnd = 7,       // JSON: complete, reason, sheets, graphs, cells
  kRefused = 8,   // the one line of a file that cannot be shown
  kChunk = 9,     // the next bytes of a download
  kWidths = 10    // JSON: [characters, ...], the widest number of each column so far
};

// Sends one event to the worker.
void Send(Event event, std::string_view data);

// A stream buffer that sends what is written to it as kChunk events of at
// most 64 KiB, so that a download is never held whole in the module; the
// last chunk goes on the stream's flush.
class ChunkBuffer : public std::streambuf {
 public:
  ChunkBuffer();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::string buffer_;
};

}  // namespace qpwweb
