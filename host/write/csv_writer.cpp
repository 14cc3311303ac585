// The CSV form (RFC 4180): the first sheet on a stream, or every sheet as a
// file of a directory with an index of the sections.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/show/escape.h"
#include "host/write/output_dir.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

// Writes a sheet's rows as CSV records, the rows without cells included.
struct CsvRows {
  ValueForm values = ValueForm::kShown;
  uint32_t dateOrigin = 0;
  uint32_t columns = 0;
  uint32_t nextRow = 0;

  void Begin(const SheetInfo &s) {
    dateOrigin = s.dateOrigin;
    columns = s.columnCount;
    nextRow = 0;
  }

  // A record is made whole in `line` and written at once.
  void Write(const RowCells &row, std::ostream &out) {
    if (nextRow < row.row) {
      // The rows between without cells, each an empty record.
      const std::string empty = std::string(columns > 0 ? columns - 1 : 0, ',') + "\r\n";
      for (; nextRow < row.row; ++nextRow) {
        out.write(empty.data(), static_cast<std::streamsize>(empty.size()));
      }
    }
    // Room for every field quoted with each byte doubled, the commas and
    // the line's end.
    std::string_view texts[kMaxColumns];
    size_t room = columns + 2;
    const size_t shown = std::min({row.cells.size(), size_t{columns}, kMaxColumns});
    for (size_t i = 0; i < shown; ++i) {
      texts[i] = CellTextView(row.cells[i], values, dateOrigin, &scratch[i]);
      room += 2 * texts[i].size() + 2;
    }
    if (line.size() < room) {
      line.resize(room);
    }
    char *p = line.data();
    for (uint32_t i = 0; i < columns; ++i) {
      if (i != 0) {
        *p++ = ',';
      }
      if (i < shown) {
        p = WriteCsvField(texts[i], p);
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    out.write(line.data(), p - line.data());
    nextRow = row.row + 1;
  }

  // A sheet has at most 256 columns.
  static constexpr size_t kMaxColumns = 256;
  std::vector<char> line;
  std::string scratch[kMaxColumns];
};

class CsvWriter : public Writer {
 public:
  explicit CsvWriter(std::ostream &out) : out_(out) {}

  void BeginNotebook(const NotebookInfo &info) override { rows_.values = info.values; }

  void BeginSheet(const SheetInfo &s) override {
    if (++sheets_ == 1) {
      rows_.Begin(s);
    }
  }
  void Row(const SheetInfo &, const RowCells &row) override {
    if (sheets_ == 1) {
      rows_.Write(row, out_);
    }
  }
  std::string Failure() const override {
    return out_ ? std::string() : "the output cannot be written";
  }

 private:
  std::ostream &out_;
  uint32_t sheets_ = 0;
  CsvRows rows_;
};

class CsvFilesWriter : public Writer {
 public:
  explicit CsvFilesWriter(std::string dir) : dir_(std::move(dir)) {}

  void BeginNotebook(const NotebookInfo &info) override {
    rows_.values = info.values;
    source_ = CsvField(info.source.empty() ? info.title : info.source);
    if (std::string cause = MakeOutputDirectory(dir_); !cause.empty()) {
      Fail(cause);
      return;
    }
    indexPath_ = dir_ + "/" + kCsvIndexName;
    index_.open(indexPath_, std::ios::binary | std::ios::trunc);
  }

  void BeginSheet(const SheetInfo &s) override {
    const std::string file = CsvFileName(s.number);
    sections_.push_back("sheet," + std::to_string(s.number) + ',' + CsvField(SectionLabel(s)) +
                        ',' + file);
    path_ = dir_ + "/" + file;
    if (failure_.empty()) {
      sheet_.open(path_, std::ios::binary | std::ios::trunc);
    }
    rows_.Begin(s);
  }

  void Row(const SheetInfo &, const RowCells &row) override {
    if (sheet_.is_open()) {
      rows_.Write(row, sheet_);
    }
  }

  void EndSheet(const SheetInfo &) override {
    if (!failure_.empty()) {
      return;
    }
    sheet_.close();
    if (!sheet_) {
      Fail(path_ + ": cannot be written");
    }
    sheet_.clear();
  }

  void Graph(const GraphInfo &g, const Drawing &) override {
    sections_.push_back("graph," + std::to_string(g.number) + ',' + CsvField(SectionLabel(g)) +
                        ',');
  }

  // The index lists every section, graphs too, with the file of each sheet,
  // the notebook it came from and whether that was read whole: written once
  // the reading has ended.
  void EndNotebook(const ReadEnd &end) override {
    if (!index_.is_open()) {
      return;
    }
    const std::string tail =
        "," + source_ + "," + (end.complete ? "complete" : "incomplete") + "\r\n";
    index_ << "type,number,name,file,source,completeness\r\n";
    for (const std::string &section : sections_) {
      index_ << section << tail;
    }
    index_.close();
    if (!index_) {
      Fail(indexPath_ + ": cannot be written");
    }
  }

  std::string Failure() const override { return failure_; }

 private:
  void Fail(const std::string &cause) {
    if (failure_.empty()) {
      failure_ = cause;
    }
  }

  std::string dir_;
  std::string indexPath_;
  std::ofstream index_;
  std::string source_;                 // the notebook's path, as a CSV field
  std::vector<std::string> sections_;  // the index's lines but their last fields
  std::string path_;
  std::ofstream sheet_;
  CsvRows rows_;
  std::string failure_;
};

}  // namespace

std::string CsvFileName(uint32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "sheet-%02u.csv", number);
  return name;
}

std::unique_ptr<Writer> MakeCsvWriter(std::ostream &out) {
  return std::make_unique<CsvWriter>(out);
}

std::unique_ptr<Writer> MakeCsvFilesWriter(const std::string &dir) {
  return std::make_unique<CsvFilesWriter>(dir);
}

}  // namespace qpwhost
