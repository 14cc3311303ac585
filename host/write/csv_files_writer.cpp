// The CSV form as a folder: every sheet as a file, with an index of the
// sections, each file written whole into a folder that replaces the earlier
// one at the end of the run (output_folder.h).
#include <memory>
#include <string>
#include <vector>

#include "host/output/output_file.h"
#include "host/output/output_folder.h"
#include "host/show/escape.h"
#include "host/write/csv_rows.h"
#include "host/write/writers.h"

namespace qpwhost {

namespace {

class CsvFilesWriter : public Writer {
 public:
  explicit CsvFilesWriter(OutputFolder *folder) : folder_(folder) {}

  void BeginNotebook(const NotebookInfo &info) override {
    rows_.values = info.values;
    rows_.escapeFormulas = info.escapeFormulas;
    source_ = CsvField(info.source.empty() ? info.title : info.source);
  }

  void BeginSheet(const SheetInfo &s) override {
    const std::string file = CsvFileName(s.number);
    sections_.push_back("sheet," + std::to_string(s.number) + ',' + CsvField(SectionLabel(s)) +
                        ',' + file);
    if (failure_.empty()) {
      sheet_ = std::make_unique<OutputFile>(folder_, file);
    }
    rows_.Begin(s);
  }

  void Row(const SheetInfo &, const RowCells &row) override {
    if (sheet_ != nullptr) {
      rows_.Write(row, sheet_->stream());
    }
  }

  void EndSheet(const SheetInfo &) override {
    if (sheet_ != nullptr) {
      Fail(sheet_->Commit());
      sheet_.reset();
    }
  }

  void Graph(const GraphInfo &g, const Drawing &) override {
    sections_.push_back("graph," + std::to_string(g.number) + ',' + CsvField(SectionLabel(g)) +
                        ',');
  }

  // The index lists every section, graphs too, with the file of each sheet,
  // the notebook it came from and whether that was read whole: written once
  // the reading has ended.
  void EndNotebook(const ReadEnd &end) override {
    OutputFile index(folder_, kCsvIndexName);
    const std::string tail =
        "," + source_ + "," + (end.complete ? "complete" : "incomplete") + "\r\n";
    index.stream() << "type,number,name,file,source,completeness\r\n";
    for (const std::string &section : sections_) {
      index.stream() << section << tail;
    }
    Fail(index.Commit());
  }

  std::string Failure() const override {
    if (!failure_.empty()) {
      return failure_;
    }
    // A failed write shows before the file's end.
    return sheet_ != nullptr ? sheet_->Failure() : std::string();
  }

 private:
  void Fail(const std::string &cause) {
    if (failure_.empty()) {
      failure_ = cause;
    }
  }

  OutputFolder *folder_;
  std::string source_;                 // the notebook's path, as a CSV field
  std::vector<std::string> sections_;  // the index's lines but their last fields
  std::unique_ptr<OutputFile> sheet_;
  CsvRows rows_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Writer> MakeCsvFilesWriter(OutputFolder *folder) {
  return std::make_unique<CsvFilesWriter>(folder);
}

}  // namespace qpwhost
