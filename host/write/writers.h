// The output forms, one writer each (write/forms.h names them).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "host/model/writer.h"

namespace qpwhost {

class OutputFile;
class OutputFolder;

// Every sheet as an aligned text table of its used range, with column letters
// and row numbers; graphs by name.
std::unique_ptr<Writer> MakeTextWriter(std::ostream &out);

// The first sheet as CSV (RFC 4180, CRLF line ends): its shown texts, one
// record per row up to the last row with a cell, every record as wide as the
// columns shown.
std::unique_ptr<Writer> MakeCsvWriter(std::ostream &out);

// Every sheet as sheet-NN.csv in the folder, NN its number from 01 (names
// never come from the notebook), and sections.csv listing every section
// (type, number, name, file; graphs have no file). Each file's first
// failure is the writer's.
std::unique_ptr<Writer> MakeCsvFilesWriter(OutputFolder *folder);

constexpr const char *kCsvIndexName = "sections.csv";

// The file name of sheet number n in a CSV directory: "sheet-01.csv".
std::string CsvFileName(uint32_t number);

// The whole notebook as one JSON object (shape in the README).
std::unique_ptr<Writer> MakeJsonWriter(std::ostream &out);

// JSON Lines, one object for each non-blank cell: sheet, name, address, row,
// column (from 1), kind, value, shown.
std::unique_ptr<Writer> MakeCellsWriter(std::ostream &out);

// One self-contained HTML5 page: sheets as tables of their used range,
// graphs inline; titled with the notebook's file name.
std::unique_ptr<Writer> MakeHtmlWriter(std::ostream &out);

// Each graph section as graph-NN.svg in the folder (NN from 01, in section
// order), titled with its label.
std::unique_ptr<Writer> MakeSvgFilesWriter(OutputFolder *folder);

// Each graph section as graph-NN.png in the folder (NN from 01, in section
// order), its picture at `scale` times the nominal size. Drawn with librsvg
// and cairo: in a build without them, a writer whose Failure() says so.
std::unique_ptr<Writer> MakePngFilesWriter(OutputFolder *folder, double scale);

// True when this build draws PNG pictures.
bool PngFilesBuilt();

// What a graph's worksheet holds in the workbook: a native chart of the
// graph, its picture, or both side by side.
enum class XlsxGraphs { kChart, kPicture, kBoth };

// The notebook as an xlsx workbook written as `file` (the caller commits
// it), libxlsxwriter's temporary files beside it: a worksheet for each
// section; on a graph's, its chart and its picture drawn at `pngScale`, as
// `graphs` says. Made with libxlsxwriter and the PNG pictures: in a build
// without them, a writer whose Failure() says so.
std::unique_ptr<Writer> MakeXlsxFileWriter(OutputFile *file, double pngScale,
                                           XlsxGraphs graphs = XlsxGraphs::kBoth);

// The same workbook copied to `out` once it is whole, made in the system's
// temporary folder ($TMPDIR, else /tmp).
std::unique_ptr<Writer> MakeXlsxWriter(std::ostream &out, double pngScale,
                                       XlsxGraphs graphs = XlsxGraphs::kBoth);

// True when this build writes xlsx workbooks.
bool XlsxBuilt();

// A writer that writes nothing and fails with `failure`: a form this build
// does not have.
std::unique_ptr<Writer> MakeUnbuiltWriter(const std::string &failure);

// Every host routine call as one JSON line.
std::unique_ptr<Writer> MakeTraceWriter(std::ostream &out);

}  // namespace qpwhost
