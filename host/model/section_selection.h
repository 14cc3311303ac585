// Picking sections: a first reading lists the sections of a notebook (also
// what --list prints), the names and numbers asked for are matched against
// the list, and the reading proper passes the picked sections on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/model/writer.h"

namespace qpwhost {

// A section as a reading finds it.
struct SectionEntry {
  bool graph = false;
  uint32_t number = 0;  // 1, 2, ... among the sheets, or among the graphs
  std::string name;     // UTF-8, as sent
  uint32_t firstColumn = 0;
  uint32_t rows = 0;         // sheets: rows up to the last with a non-blank cell
  uint32_t columns = 0;      // sheets: shown columns up to the last with a non-blank cell
  uint64_t cells = 0;        // sheets: non-blank cells
  std::string graphSummary;  // graphs: type and series (GraphSummary), "" unknown
};

// Lists every section it is given, in section order.
class SectionLister : public Writer {
 public:
  void BeginSheet(const SheetInfo &sheet) override;
  void Row(const SheetInfo &sheet, const RowCells &row) override;
  void Graph(const GraphInfo &graph, const Drawing &) override;

  const std::vector<SectionEntry> &sections() const { return sections_; }

 private:
  std::vector<SectionEntry> sections_;
  std::map<uint32_t, std::string> sheetNames_;  // by the notebook's sheet index
};

// The used range of a sheet entry ("A1:D13"), or "" for a sheet without cells.
std::string UsedRange(const SectionEntry &sheet);

// Marks in *picked (by section index) the sections that `sheets` and `graphs`
// name: each a number N (the Nth sheet, or graph, from 1) or a name (exact;
// ignoring ASCII case when no section has the exact name); "name:TEXT" is the
// name TEXT whatever it looks like ("name:1990"). Every section when
// both are empty. False when one names no section, with *error saying which.
bool PickSections(const std::vector<SectionEntry> &sections, const std::vector<std::string> &sheets,
                  const std::vector<std::string> &graphs, std::vector<bool> *picked,
                  std::string *error);

// Passes on to `writers` the picked sections only, and the notebook's begin,
// end and calls as they come.
class SectionSelection : public Writer {
 public:
  SectionSelection(std::vector<bool> picked, std::vector<Writer *> writers);

  bool NeedsMeasure() const override;
  bool SeesCalls() const override;
  bool NeedsShownText() const override;
  void Call(const HostCall &call) override;
  void BeginNotebook(const NotebookInfo &info) override;
  void BeginSheet(const SheetInfo &sheet) override;
  void Row(const SheetInfo &sheet, const RowCells &row) override;
  void EndSheet(const SheetInfo &sheet) override;
  void Graph(const GraphInfo &graph, const Drawing &drawing) override;
  void EndNotebook(const ReadEnd &end) override;
  std::string Failure() const override;
  std::string Notice() const override;

 private:
  bool Picked(size_t section) const { return section < picked_.size() && picked_[section]; }

  std::vector<bool> picked_;
  std::vector<Writer *> writers_;
};

}  // namespace qpwhost
