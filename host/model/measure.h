// The writer of the first pass over a sheet: its used range and the widest
// shown text of each column, for writers that lay a sheet out before they
// write its first row.
#pragma once

#include "host/model/writer.h"

namespace qpwhost {

class Measurer : public Writer {
 public:
  void BeginNotebook(const NotebookInfo &info) override { values_ = info.values; }
  void BeginSheet(const SheetInfo &sheet) override;
  void Row(const SheetInfo &sheet, const RowCells &row) override;

  // The measure of the last sheet seen.
  const SheetMeasure &measure() const { return measure_; }

 private:
  ValueForm values_ = ValueForm::kShown;
  SheetMeasure measure_;
};

}  // namespace qpwhost
