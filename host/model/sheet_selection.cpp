/*
 * Filters a reading down to one sheet while it runs, without a list of sections made beforehand.
 * The notebook's info is held back until a sheet matches, so no begin or end reaches the writers
 * when none does. A name that differs only in case is not passed on, merely remembered for the
 * caller.
 */
#include "host/model/sheet_selection.h"

#include <algorithm>
#include <cctype>

namespace qpwhost {

namespace {

bool SameIgnoringCase(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

SheetSelection::SheetSelection(std::string which, std::vector<Writer *> writers)
    : which_(std::move(which)), writers_(std::move(writers)) {
  // Tests which_, since the parameter has been moved from by now.
  number_ = !which_.empty() && which_.find_first_not_of("0123456789") == std::string::npos;
}

bool SheetSelection::NeedsMeasure() const {
  return std::any_of(writers_.begin(), writers_.end(),
                     [](const Writer *w) { return w->NeedsMeasure(); });
}

bool SheetSelection::Matches(const SheetInfo &sheet) {
  if (number_) {
    return which_.size() < 10 && std::to_string(sheet.number) == which_;
  }
  if (sheet.name == which_) {
    return true;
  }
  // Not yet a match, because a later sheet may have the exact name; the first such number is kept,
  // 0 meaning none so far.
  if (caseMatch_ == 0 && SameIgnoringCase(sheet.name, which_)) {
    caseMatch_ = sheet.number;
  }
  return false;
}

void SheetSelection::BeginSheet(const SheetInfo &sheet) {
  // Once a sheet is found Matches is not called again, so a second sheet of the same name is left
  // out.
  inSheet_ = !found_ && Matches(sheet);
  if (!inSheet_) {
    return;
  }
  found_ = true;
  for (Writer *w : writers_) {
    w->BeginNotebook(info_);
  }
  for (Writer *w : writers_) {
    w->BeginSheet(sheet);
  }
}

void SheetSelection::Row(const SheetInfo &sheet, const RowCells &row) {
  if (inSheet_) {
    for (Writer *w : writers_) {
      w->Row(sheet, row);
    }
  }
}

void SheetSelection::EndSheet(const SheetInfo &sheet) {
  if (inSheet_) {
    for (Writer *w : writers_) {
      w->EndSheet(sheet);
    }
  }
  inSheet_ = false;
}

void SheetSelection::EndNotebook(const ReadEnd &end) {
  // Without a match the writers had no BeginNotebook, so they get no end either.
  if (found_) {
    for (Writer *w : writers_) {
      w->EndNotebook(end);
    }
  }
}

std::string SheetSelection::Failure() const {
  for (const Writer *w : writers_) {
    if (std::string f = w->Failure(); !f.empty()) {
      return f;
    }
  }
  return {};
}

std::string SheetSelection::Notice() const {
  for (const Writer *w : writers_) {
    if (std::string n = w->Notice(); !n.empty()) {
      return n;
    }
  }
  return {};
}

std::string SheetSelection::NotFound() const {
  return "the notebook has no sheet " + std::string(number_ ? "number " : "named ") + which_;
}

}  // namespace qpwhost
