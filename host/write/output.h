// The output forms of a document: aligned text, CSV, JSON and HTML.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "host/model/document.h"

namespace qpwhost {

// Every section: sheets as aligned text tables with column letters and row
// numbers, graphs by name.
void WriteText(const Document &doc, std::ostream &out);

// One sheet as CSV (RFC 4180, CRLF line ends): its shown texts, one record per
// row, every record as wide as the columns shown.
void WriteCsv(const DocSection &sheet, std::ostream &out);

// Every sheet as DIR/sheet-NN.csv, NN its number from 01 (names never come
// from the notebook), and DIR/sections.csv listing every section (type,
// number, name, file; graphs have no file). Creates DIR when it is missing.
// False, with the cause in *error, when a file cannot be written.
bool WriteCsvFiles(const Document &doc, const std::string &dir, std::string *error);

constexpr const char *kCsvIndexName = "sections.csv";

// The file name of sheet number n in a CSV directory: "sheet-01.csv".
std::string CsvFileName(uint32_t number);

// The whole document as one JSON object (shape in the README).
void WriteJson(const Document &doc, std::ostream &out);

// One self-contained HTML5 page; `title` is the notebook's file name.
void WriteHtml(const Document &doc, std::string_view title, std::ostream &out);

}  // namespace qpwhost
