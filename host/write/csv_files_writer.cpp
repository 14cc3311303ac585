// The CSV form as a folder: every sheet as a file, with an index of the
// sections, each file written whole into a folder that replaces the earlier
// one at the end of the run (output_folder.h).
#include <memory>
#include <string>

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
    // The index lists every section, graphs too, with the file of each sheet.
    index_ = std::make_unique<OutputFile>(folder_, kCsvIndexName);
    index_->stream() << "type,number,name,file\r\n";
  }

  void BeginSheet(const SheetInfo &s) override {
    const std::string file = CsvFileName(s.number);
    index_->stream() << "sheet," << s.number << ',' << CsvField(SectionLabel(s)) << ',' << file
                     << "\r\n";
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
    index_->stream() << "graph," << g.number << ',' << CsvField(SectionLabel(g)) << ",\r\n";
  }

  void EndNotebook(const ReadEnd &) override {
    if (index_ != nullptr) {
      Fail(index_->Commit());
    }
  }

  std::string Failure() const override {
    if (!failure_.empty()) {
      return failure_;
    }
    // A failed write shows before the file's end.
    return sheet_ != nullptr && !sheet_->Failure().empty() ? sheet_->Failure()
           : index_ != nullptr                             ? index_->Failure()
                                                           : std::string();
  }

 private:
  void Fail(const std::string &cause) {
    if (failure_.empty()) {
      failure_ = cause;
    }
  }

  OutputFolder *folder_;
  std::unique_ptr<OutputFile> index_;
  std::unique_ptr<OutputFile> sheet_;
  CsvRows rows_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<Writer> MakeCsvFilesWriter(OutputFolder *folder) {
  return std::make_unique<CsvFilesWriter>(folder);
}

}  // namespace qpwhost
