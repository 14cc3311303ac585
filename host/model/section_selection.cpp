/*
 * Serves two readings of one notebook. In the first, SectionLister fills an entry per section
 * index as sheets, rows and graphs arrive; PickSections then turns the requested numbers and names
 * into flags under the same index. In the second, SectionSelection tests those flags and forwards
 * what passes to its writers, in their order. The flags fit only if both readings index the
 * sections alike.
 */
#include "host/model/section_selection.h"

#include <algorithm>
#include <cctype>

namespace qpwhost {

namespace {

// Sizes are compared first because std::equal reads as many bytes of b as a has. The casts keep
// bytes above 127 from reaching std::tolower as negative values.
bool SameIgnoringCase(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsNumber(const std::string &s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "name:1990" names a section whatever its name looks like.
constexpr const char kNamePrefix[] = "name:";

bool ByName(const std::string &which) {
  return which.rfind(kNamePrefix, 0) == 0;
}

// sizeof counts the terminating zero, so 6 - 1 = 5 characters are dropped: "name:1990" gives
// "1990".
std::string NameOf(const std::string &which) {
  return ByName(which) ? which.substr(sizeof kNamePrefix - 1) : which;
}

// The index of the section `which` names among those of one type, or
// sections.size().
size_t FindSection(const std::vector<SectionEntry> &sections, bool graph,
                   const std::string &which) {
  auto ofType = [&](auto match) {
    for (size_t i = 0; i < sections.size(); ++i) {
      if (sections[i].graph == graph && match(sections[i])) {
        return i;
      }
    }
    return sections.size();
  };
  // With its prefix "name:1990" is not all digits, so it goes on to the search by name.
  if (IsNumber(which)) {
    return ofType([&](const SectionEntry &s) {
      // Compared as text, so "3" finds number 3 but "03" finds nothing; ten digits or more never
      // match.
      return which.size() < 10 && std::to_string(s.number) == which;
    });
  }
  const std::string name = NameOf(which);
  // The exact search covers the whole list before case is ignored: with sheets "Sales" and
  // "sales", asking for "sales" finds the second.
  size_t exact = ofType([&](const SectionEntry &s) { return s.name == name; });
  if (exact != sections.size()) {
    return exact;
  }
  return ofType([&](const SectionEntry &s) { return SameIgnoringCase(s.name, name); });
}

// Growing may move the entries, so a reference from an earlier call must not be kept across the
// next one.
SectionEntry &EntryOf(size_t section, std::vector<SectionEntry> *sections) {
  if (sections->size() <= section) {
    sections->resize(section + 1);
  }
  return (*sections)[section];
}

}  // namespace

void SectionLister::BeginSheet(const SheetInfo &sheet) {
  SectionEntry &e = EntryOf(sheet.section, &sections_);
  e = SectionEntry{};
  e.number = sheet.number;
  e.name = sheet.name;
  e.firstColumn = sheet.firstColumn;
  if (sheet.notebookIndex >= 0) {
    sheetNames_[static_cast<uint32_t>(sheet.notebookIndex)] = sheet.name;
  }
}

void SectionLister::Row(const SheetInfo &sheet, const RowCells &row) {
  SectionEntry &e = EntryOf(sheet.section, &sections_);
  // Overwritten by each row, which relies on rows arriving in ascending order: a last 0-based row
  // of 12 leaves 13.
  e.rows = row.row + 1;
  e.columns = std::max(e.columns, static_cast<uint32_t>(row.cells.size()));
  for (const DocCell &c : row.cells) {
    e.cells += IsBlank(c) ? 0u : 1u;
  }
}

void SectionLister::Graph(const GraphInfo &graph, const Drawing &) {
  SectionEntry &e = EntryOf(graph.section, &sections_);
  e = SectionEntry{};
  e.graph = true;
  e.number = graph.number;
  e.name = graph.name;
  if (graph.description.known) {
    // The map holds names only of sheets begun before this graph, and only where their notebook
    // index was known.
    e.graphSummary = GraphSummary(graph.description, sheetNames_);
  }
}

std::string UsedRange(const SectionEntry &sheet) {
  // Guards the subtractions below, which would wrap around in unsigned arithmetic.
  if (sheet.rows == 0 || sheet.columns == 0) {
    return {};
  }
  // firstColumn 0, 4 columns and 13 rows give the corners (0, 0) and (3, 12), hence A1:D13.
  return CellAddress(sheet.firstColumn, 0) + ":" +
         CellAddress(sheet.firstColumn + sheet.columns - 1, sheet.rows - 1);
}

bool PickSections(const std::vector<SectionEntry> &sections, const std::vector<std::string> &sheets,
                  const std::vector<std::string> &graphs, std::vector<bool> *picked,
                  std::string *error) {
  const bool all = sheets.empty() && graphs.empty();
  // Flags start true only when both lists are empty, so naming just a graph leaves every sheet
  // unpicked.
  picked->assign(sections.size(), all);
  for (bool graph : {false, true}) {
    for (const std::string &which : graph ? graphs : sheets) {
      size_t i = FindSection(sections, graph, which);
      if (i == sections.size()) {
        *error = std::string("the notebook has no ") + (graph ? "graph " : "sheet ") +
                 (IsNumber(which) ? "number " : "named ") + NameOf(which);
        return false;
      }
      (*picked)[i] = true;
    }
  }
  return true;
}

SectionSelection::SectionSelection(std::vector<bool> picked, std::vector<Writer *> writers)
    : picked_(std::move(picked)), writers_(std::move(writers)) {}

bool SectionSelection::NeedsMeasure() const {
  return std::any_of(writers_.begin(), writers_.end(),
                     [](const Writer *w) { return w->NeedsMeasure(); });
}

bool SectionSelection::SeesCalls() const {
  return std::any_of(writers_.begin(), writers_.end(),
                     [](const Writer *w) { return w->SeesCalls(); });
}

bool SectionSelection::NeedsShownText() const {
  return std::any_of(writers_.begin(), writers_.end(),
                     [](const Writer *w) { return w->NeedsShownText(); });
}

void SectionSelection::Call(const HostCall &call) {
  for (Writer *w : writers_) {
    w->Call(call);
  }
}

void SectionSelection::BeginNotebook(const NotebookInfo &info) {
  for (Writer *w : writers_) {
    w->BeginNotebook(info);
  }
}

// The sheet's index and number are passed unchanged, so writers see the notebook's own numbering,
// with gaps where sections were not picked.
void SectionSelection::BeginSheet(const SheetInfo &sheet) {
  if (Picked(sheet.section)) {
    for (Writer *w : writers_) {
      w->BeginSheet(sheet);
    }
  }
}

void SectionSelection::Row(const SheetInfo &sheet, const RowCells &row) {
  if (Picked(sheet.section)) {
    for (Writer *w : writers_) {
      w->Row(sheet, row);
    }
  }
}

void SectionSelection::EndSheet(const SheetInfo &sheet) {
  if (Picked(sheet.section)) {
    for (Writer *w : writers_) {
      w->EndSheet(sheet);
    }
  }
}

void SectionSelection::Graph(const GraphInfo &graph, const Drawing &drawing) {
  if (Picked(graph.section)) {
    for (Writer *w : writers_) {
      w->Graph(graph, drawing);
    }
  }
}

void SectionSelection::EndNotebook(const ReadEnd &end) {
  for (Writer *w : writers_) {
    w->EndNotebook(end);
  }
}

std::string SectionSelection::Failure() const {
  return WritersFailure(writers_);
}

std::string SectionSelection::Notice() const {
  return WritersNotice(writers_);
}

}  // namespace qpwhost
