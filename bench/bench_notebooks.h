// The notebooks the benchmarks read: one or more sheets of a realistic mix of
// integer, float, label and formula cells with gaps, narrow (8 columns) or
// wide (256 columns), with or without cell styles. The same arguments give
// the same bytes on every run, so counts measured on them are exact.
#pragma once

#include <cstdint>
#include <string>

#include "builder/notebook_builder.h"

namespace qpwbench {

enum class Layout { kNarrow, kWide };

constexpr uint16_t kNarrowColumns = 8;
constexpr uint16_t kWideColumns = 256;
// Rows per sheet at most; a notebook with more rows gets further sheets.
constexpr uint32_t kMaxRowsPerSheet = 60000;

struct NotebookShape {
  Layout layout = Layout::kNarrow;
  uint32_t cells = 10000;  // cell records wanted (the notebook holds about this many)
  bool styles = true;      // cells name styles of the style table (else style 0)
};

struct BenchNotebook {
  NotebookShape shape;
  qpwb::ByteVector bytes;
  uint32_t fileId = 1420;
  uint32_t columns = 0;  // columns per sheet
  uint32_t rows = 0;     // rows in all sheets
  uint32_t sheets = 0;
  uint32_t cellRecords = 0;  // cell records written (types 13-16)
  uint64_t positions = 0;    // cells the reader delivers: rows x columns, gaps included
};

// The notebook of `shape`, built on first use and kept for the process.
const BenchNotebook &GetNotebook(const NotebookShape &shape);

// "narrow" or "wide".
const char *LayoutName(Layout layout);

// A short label of the notebook for tables: "wide/100k/styled".
std::string NotebookLabel(const NotebookShape &shape);

}  // namespace qpwbench
