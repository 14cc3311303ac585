// Every writer of the host over string streams, and the checks of what they
// wrote: the fuzz targets of the writers and of the whole host path share it.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/writer.h"

namespace qpwfuzz {

// Every text the host's calls may carry begins with this in the writers'
// driver, so that a writer that lets a text through unescaped shows it raw.
constexpr char kSentinel[] = "<&\"'";

struct WriterOutputs {
  std::ostringstream text, csv, json, cells, html;
  // The CSV and the cell listing once more, written on a thread of their own.
  std::ostringstream backgroundCsv, backgroundCells;
  std::vector<std::unique_ptr<qpwhost::Writer>> owned;
  // Destroyed before the writers it passes on to.
  std::unique_ptr<qpwhost::Writer> background;
  // Text, CSV, JSON, cells, HTML, SVG check, and the background writer.
  std::vector<qpwhost::Writer *> writers;
};

// Makes the writers; an SVG check draws every graph and checks its picture.
void MakeWriterOutputs(WriterOutputs *out);

// Checks every output: UTF-8, JSON values, each cell line a JSON value, the
// forms written on their own thread the same as the others, and with
// `sentinel` the sentinel escaped everywhere.
void CheckWriterOutputs(const WriterOutputs &out, bool sentinel);

}  // namespace qpwfuzz
