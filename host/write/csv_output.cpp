// The CSV form (RFC 4180).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/show/escape.h"
#include "host/write/output.h"
#include "qpwfilter.h"

namespace qpwhost {

// Each row becomes one record of exactly columnCount fields, so a sheet of three columns puts two
// commas on every line. A sheet without rows writes nothing.
void WriteCsv(const DocSection &sheet, std::ostream &out) {
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    for (uint32_t i = 0; i < sheet.columnCount; ++i) {
      if (i != 0) {
        out << ',';
      }
      out << CsvField(CellAt(sheet, r, i).shown);
    }
    out << "\r\n";
  }
}

std::string CsvFileName(uint32_t number) {
  char name[32];
  // The two digits are a minimum: 3 gives sheet-03.csv and 120 gives sheet-120.csv.
  std::snprintf(name, sizeof name, "sheet-%02u.csv", number);
  return name;
}

bool WriteCsvFiles(const Document &doc, const std::string &dir, std::string *error) {
  // An existing directory is accepted, so a later run writes into the same one. mkdir makes the
  // last level of the path only; a missing parent is an error here.
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    *error = dir + ": cannot create the directory: " + std::strerror(errno);
    return false;
  }
  // The index lists every section, graphs too, with the file of each sheet.
  std::string indexPath = dir + "/" + kCsvIndexName;
  std::ofstream index(indexPath, std::ios::binary | std::ios::trunc);
  index << "type,number,name,file\r\n";
  for (const DocSection &s : doc.sections) {
    bool graph = s.type == QPW_SECTION_GRAPH;
    std::string file = graph ? "" : CsvFileName(s.number);
    index << (graph ? "graph," : "sheet,") << s.number << ',' << CsvField(SectionLabel(s)) << ','
          << file << "\r\n";
    if (graph) {
      continue;
    }
    std::string path = dir + "/" + file;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
      WriteCsv(s, out);
      out.close();
    }
    // The close comes before this test because buffered bytes may be written only then; the one
    // test covers a failed open, write and close. Files finished earlier stay in place.
    if (!out) {
      *error = path + ": cannot be written";
      return false;
    }
  }
  index.close();
  if (!index) {
    *error = indexPath + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace qpwhost
