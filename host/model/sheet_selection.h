// Passes one sheet of a notebook on to writers and nothing else: the sheet
// of a number, or of a name (exact; ignoring ASCII case only when no sheet
// has the exact name, which a first reading cannot know: it then names the
// sheet to read again by number).
#pragma once

#include <string>
#include <vector>

#include "host/model/writer.h"

namespace qpwhost {

class SheetSelection : public Writer {
 public:
  // `which`: a number N (the Nth sheet, from 1) or a name.
  SheetSelection(std::string which, std::vector<Writer *> writers);

  bool NeedsMeasure() const override;
  void BeginNotebook(const NotebookInfo &info) override { info_ = info; }
  void BeginSheet(const SheetInfo &sheet) override;
  void Row(const SheetInfo &sheet, const RowCells &row) override;
  void EndSheet(const SheetInfo &sheet) override;
  void EndNotebook(const ReadEnd &end) override;
  std::string Failure() const override;
  std::string Notice() const override;

  bool found() const { return found_; }
  // A sheet whose name matches ignoring case, when none matched exactly (0: none).
  uint32_t caseMatch() const { return found_ ? 0 : caseMatch_; }
  // Why no sheet was passed on.
  std::string NotFound() const;

 private:
  bool Matches(const SheetInfo &sheet);

  std::string which_;
  bool number_ = false;
  std::vector<Writer *> writers_;
  NotebookInfo info_;
  bool found_ = false;
  bool inSheet_ = false;
  uint32_t caseMatch_ = 0;
};

}  // namespace qpwhost
