/*
 * Collects a reading's sheets and graphs into a NotebookListing, then derives range text and
 * pictures from it. BeginSheet opens an entry, Row widens its extent and EndSheet fixes its
 * columns, so the calls must come in that order. The pictures are drawn from the stored drawing,
 * without another reading.
 */
#include "python/src/notebook_listing.h"

#include <algorithm>
#include <sstream>

#include "host/write/svg_output.h"
#ifdef QPW_HAVE_PNG
#include "host/write/png_output.h"
#endif

namespace qpwpy {

void ListingWriter::BeginSheet(const qpwhost::SheetInfo &s) {
  // The size before the push below is the index the new sheet will get.
  listing_->sections.push_back({false, listing_->sheets.size()});
  SheetListing sheet;
  sheet.section = s.section;
  sheet.number = s.number;
  sheet.notebookIndex = s.notebookIndex;
  sheet.name = s.name;
  sheet.firstColumn = s.firstColumn;
  listing_->sheets.push_back(std::move(sheet));
  usedColumns_ = 0;
}

void ListingWriter::Row(const qpwhost::SheetInfo &, const qpwhost::RowCells &row) {
  SheetListing &sheet = listing_->sheets.back();
  for (size_t i = 0; i < row.cells.size(); ++i) {
    if (!qpwhost::IsBlank(row.cells[i])) {
      ++sheet.cells;
      usedColumns_ = std::max(usedColumns_, static_cast<uint32_t>(i + 1));
      // Overwritten rather than maximised, so it relies on rows arriving in ascending order; a
      // non-blank cell in row 19, counted from 0, gives 20.
      sheet.rows = row.row + 1;
    }
  }
}

void ListingWriter::EndSheet(const qpwhost::SheetInfo &s) {
  SheetListing &sheet = listing_->sheets.back();
  for (uint32_t i = 0; i < usedColumns_; ++i) {
    sheet.columns.push_back(qpwhost::ShownColumn(s, i));
  }
}

void ListingWriter::Graph(const qpwhost::GraphInfo &g, const qpwhost::Drawing &drawing) {
  listing_->sections.push_back({true, listing_->graphs.size()});
  listing_->graphs.push_back(GraphListing{g.section, g.number, g.name, drawing, g.description});
}

std::string UsedRange(const SheetListing &sheet) {
  if (sheet.cells == 0) {
    return {};
  }
  // A counted cell means EndSheet listed at least one column, so the subtraction cannot wrap;
  // first column 0 with 4 columns gives 3, column D.
  const uint32_t last = sheet.firstColumn + static_cast<uint32_t>(sheet.columns.size()) - 1;
  return qpwhost::CellAddress(sheet.firstColumn, 0) + ":" +
         qpwhost::CellAddress(last, sheet.rows - 1);
}

#ifdef QPW_HAVE_PNG
bool GraphPng(const GraphListing &graph, double scale, std::string *png, std::string *error) {
  qpwhost::GraphInfo info{graph.section, graph.number, graph.name, graph.description};
  qpwhost::SvgOptions options;
  options.title = qpwhost::SectionLabel(info);
  return qpwhost::RenderPng(graph.drawing, options, scale, png, error);
}
#endif

std::string GraphSvg(const GraphListing &graph) {
  qpwhost::GraphInfo info{graph.section, graph.number, graph.name, graph.description};
  qpwhost::SvgOptions options;
  options.title = qpwhost::SectionLabel(info);
  std::ostringstream out;
  qpwhost::WriteSvg(graph.drawing, options, out);
  return out.str();
}

}  // namespace qpwpy
