// The CSV form (RFC 4180): the first sheet on a stream.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/output/stream_failure.h"
#include "host/show/escape.h"
#include "host/write/csv_rows.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class CsvWriter : public Writer {
 public:
  explicit CsvWriter(std::ostream &out) : out_(out) {}

  void BeginNotebook(const NotebookInfo &info) override {
    rows_.values = info.values;
    rows_.escapeFormulas = info.escapeFormulas;
  }

  void BeginSheet(const SheetInfo &s) override {
    // The count moves on with every sheet but is 1 only during the first, so Row drops the records
    // of all later ones.
    if (++sheets_ == 1) {
      rows_.Begin(s);
    }
  }
  void Row(const SheetInfo &, const RowCells &row) override {
    if (sheets_ == 1) {
      rows_.Write(row, out_);
    }
  }
  std::string Failure() const override { return StreamFailure(out_); }

 private:
  // Held by reference: the stream must outlive the writer.
  std::ostream &out_;
  uint32_t sheets_ = 0;
  CsvRows rows_;
};

}  // namespace

std::string CsvFileName(uint32_t number) {
  char name[32];
  // 32 bytes hold the longest name: a number of ten digits makes 20 characters and the terminator.
  // Below 10 the number gets a leading zero, as in sheet-07.csv.
  std::snprintf(name, sizeof name, "sheet-%02u.csv", number);
  return name;
}

std::unique_ptr<Writer> MakeCsvWriter(std::ostream &out) {
  return std::make_unique<CsvWriter>(out);
}

}  // namespace qpwhost
