// What Notebook knows of a notebook once it is opened: its sections in
// order, for each sheet its name, shown columns and used range, for each
// graph its drawing. Cells are not kept: a sheet's cells are read again
// when they are asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/writer.h"

namespace qpwpy {

struct SheetListing {
  size_t section = 0;          // index among all sections, from 0
  uint32_t number = 0;         // 1, 2, ... among the sheets
  int32_t notebookIndex = -1;  // the notebook's index of the sheet; -1 unknown
  std::string name;
  uint32_t firstColumn = 0;                 // the first column shown
  std::vector<qpwhost::DocColumn> columns;  // shown, up to the last with a non-blank cell
  uint32_t rows = 0;                        // up to the last with a non-blank cell
  uint64_t cells = 0;                       // non-blank cells
};

struct GraphListing {
  size_t section = 0;
  uint32_t number = 0;
  std::string name;
  qpwhost::Drawing drawing;
  qpwhost::GraphDescription description;
};

struct SectionListing {
  bool graph = false;
  size_t index = 0;  // into sheets or graphs
};

struct NotebookListing {
  std::vector<SectionListing> sections;
  std::vector<SheetListing> sheets;
  std::vector<GraphListing> graphs;
};

// Lists what a reading delivers into *listing.
class ListingWriter : public qpwhost::Writer {
 public:
  explicit ListingWriter(NotebookListing *listing) : listing_(listing) {}
  void BeginSheet(const qpwhost::SheetInfo &s) override;
  void Row(const qpwhost::SheetInfo &s, const qpwhost::RowCells &row) override;
  void EndSheet(const qpwhost::SheetInfo &s) override;
  void Graph(const qpwhost::GraphInfo &g, const qpwhost::Drawing &drawing) override;

 private:
  NotebookListing *listing_;
  uint32_t usedColumns_ = 0;
};

// The sheet's used range from its first shown column and row 1 ("A1:D20"),
// or "" for a sheet without a non-blank cell.
std::string UsedRange(const SheetListing &sheet);

// The graph as an SVG file, the same as qpwview --svg writes it.
std::string GraphSvg(const GraphListing &graph);

#ifdef QPW_HAVE_PNG
// The graph's picture as PNG at `scale` times its nominal size, as
// qpwview --png writes it; false with the cause in *error.
bool GraphPng(const GraphListing &graph, double scale, std::string *png, std::string *error);
#endif

}  // namespace qpwpy
