// Every kind of cell record as the host receives it: data cell and text cell
// records byte for byte, text pieces, formula results and the time rule.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "sheet/expected_calls.h"
#include "sheet/sheet_fixtures.h"
#include "support/notebook_session.h"

namespace {

using qpwb::ByteVector;
using qpwb::NotebookBuilder;
using qpwtest::DataCell;
using qpwtest::EmptyAfter;
using qpwtest::FloatCellBytes;
using qpwtest::IntegerCellBytes;
using qpwtest::Lines;
using qpwtest::Shown;
using qpwtest::TextCell;
using qpwtest::TextMore;

// The style table of every notebook below (8-byte bodies) and its display fields.
enum Style : uint16_t {
  kCentredBold = 1,  // general, centred, font 1 (bold)
  kTime = 2,         // time format 0x0A
  kDate = 3,         // date format 0x05
  kFixedLeft = 4,    // fixed 2 decimals, left, font 2 (italic)
  kCurrency = 5,     // currency 2 decimals, right
};
const Shown kShownTime = {QPW_DISPLAY_TIME, 0xc0000, 4096, QPW_ALIGN_RIGHT, 0};
const Shown kShownDate = {QPW_DISPLAY_DATE, 0x212200, 1616, QPW_ALIGN_RIGHT, 0};
const Shown kShownFixedLeft = {QPW_DISPLAY_FIXED, 0, 2, QPW_ALIGN_LEFT, QPW_FONT_ITALIC};
const Shown kShownCurrency = {QPW_DISPLAY_CURRENCY, QPW_FLAG_COMMA, 2, QPW_ALIGN_RIGHT, 0};

// A notebook with the style table above and one sheet whose records after
// its dimensions record (one column, `rows` rows) `addCells` writes.
std::vector<uint8_t> Notebook(uint16_t rows,
                              const std::function<void(NotebookBuilder &)> &addCells) {
  NotebookBuilder nb;
  nb.Header()
      .Style(0x00, 0x02, 1)
      .Style(0x0A, 0x00, 0)
      .Style(0x05, 0x00, 0)
      .Style(0x12, 0x01, 2)
      .Style(0x32, 0x03, 0)
      .Font(0x01)
      .Font(0x02)
      .SheetBegin(0)
      .Dimensions({{0, 0}, {0, static_cast<uint16_t>(rows - 1)}});
  addCells(nb);
  nb.SheetEnd().Eof();
  return nb.Bytes();
}

// The cell calls of a run: every line after the column query but the breaks.
Lines CellLines(const std::vector<uint8_t> &bytes) {
  const auto r = qpwtest::TraceNotebook(bytes);
  Lines cells;
  bool afterQuery = false;
  for (const std::string &line : r.lines) {
    if (line.rfind(R"({"fn":"QueryHost")", 0) == 0) {
      afterQuery = true;
    } else if (afterQuery && line.rfind(R"({"fn":"EmitBreak")", 0) != 0) {
      cells.push_back(line);
    }
  }
  return cells;
}

Lines OneCell(const qpwb::Cell &cell) {
  return CellLines(Notebook(1, [&](NotebookBuilder &nb) { nb.CellRecord(cell); }));
}

double FromBytes(const ByteVector &bytes) {
  double v = 0;
  std::memcpy(&v, bytes.data(), sizeof v);
  return v;
}

TEST(CellValues, NumberCells) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = FromBytes({1, 2, 3, 4, 5, 6, 0xF8, 0x7F});
  struct Case {
    const char *name;
    qpwb::Cell cell;
    qpwtest::Bytes expected;
  };
  const Case cases[] = {
      {"integer -1", qpwb::Int(0, 0, -1), IntegerCellBytes(-1)},
      {"integer with style", qpwb::Int(0, 0, 300, kFixedLeft),
       IntegerCellBytes(300, kShownFixedLeft)},
      {"float", qpwb::Float(0, 0, 2.75), FloatCellBytes(2.75)},
      {"time shows the time of day", qpwb::Float(0, 0, 2.75, kTime),
       FloatCellBytes(0.75, kShownTime)},
      {"date keeps the day", qpwb::Float(0, 0, 2.75, kDate), FloatCellBytes(2.75, kShownDate)},
      {"time of 0.5", qpwb::Float(0, 0, 0.5, kTime), FloatCellBytes(0.5, kShownTime)},
      {"time of 0.99999", qpwb::Float(0, 0, 0.99999, kTime), FloatCellBytes(0.99999, kShownTime)},
      {"negative time", qpwb::Float(0, 0, -2.5, kTime), FloatCellBytes(-2.5, kShownTime)},
      {"time beyond 2^31", qpwb::Float(0, 0, 3e10 + 0.25, kTime), FloatCellBytes(0.25, kShownTime)},
      {"time of 2^60", qpwb::Float(0, 0, 0x1p60, kTime), FloatCellBytes(0, kShownTime)},
      {"infinite time", qpwb::Float(0, 0, inf, kTime), FloatCellBytes(inf, kShownTime)},
      {"NaN time keeps its bits", qpwb::Float(0, 0, nan, kTime), FloatCellBytes(nan, kShownTime)},
      {"formula", qpwb::Formula(0, 0, 1.5, kCurrency), FloatCellBytes(1.5, kShownCurrency)},
      {"formula with time style", qpwb::Formula(0, 0, 7.25, kTime),
       FloatCellBytes(0.25, kShownTime)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(OneCell(c.cell), Lines{DataCell(c.expected)}) << c.name;
  }
}

// A formula cell whose cached result is the 8 bytes given (written as bytes:
// a signalling NaN would not survive a trip through a double everywhere).
Lines FormulaResult(const ByteVector &result, uint16_t style) {
  ByteVector body = qpwb::CellHeaderBody(0, 0, 0, style);
  body.insert(body.end(), result.begin(), result.end());
  body.insert(body.end(), {1, 2, 3});  // the formula itself
  return CellLines(Notebook(1, [&](NotebookBuilder &nb) { nb.Record(qpwb::kFormulaCell, body); }));
}

TEST(CellValues, TextResultWithoutFormulaStringIsAnIntegerOfItsFirstTwoBytes) {
  // Bytes 4-7 of the value field keep the upper half of the cached result.
  EXPECT_EQ(FormulaResult({0x34, 0x12, 0, 0, 0, 0, 0xF0, 0xFF}, kCurrency),
            Lines{DataCell(IntegerCellBytes(0x1234, kShownCurrency, 0xFFF00000u))});
  EXPECT_EQ(FormulaResult({0xFF, 0xFF, 9, 9, 0, 0, 0xF7, 0x7F}, 0),
            Lines{DataCell(IntegerCellBytes(0xFFFF, {}, 0x7FF70000u))});
}

TEST(CellValues, BlankAndMissingCellsRepeatTheCellBefore) {
  const Lines lines = CellLines(Notebook(4, [](NotebookBuilder &nb) {
    nb.CellRecord(qpwb::Float(0, 0, 1.5, kCurrency)).CellRecord(qpwb::Blank(0, 1, kFixedLeft));
    nb.CellRecord(qpwb::Int(0, 3, 2));
  }));
  const qpwtest::Bytes first = FloatCellBytes(1.5, kShownCurrency);
  const qpwtest::Bytes last =
      IntegerCellBytes(2, {}, qpw::GetU32(first.data(), QPW_CELL_VALUE + 4));
  EXPECT_EQ(lines, (Lines{DataCell(first), DataCell(EmptyAfter(first)), DataCell(EmptyAfter(first)),
                          DataCell(last)}));
}

TEST(CellValues, LabelAlignmentAndAttributes) {
  struct Case {
    const char *name;
    qpwb::Cell cell;
    std::string expected;
  };
  const Case cases[] = {
      {"apostrophe", qpwb::Label(0, 0, "abc", '\''), TextCell(QPW_ALIGN_LEFT, 0, "abc", 0)},
      {"quote", qpwb::Label(0, 0, "abc", '"'), TextCell(QPW_ALIGN_RIGHT, 0, "abc", 0)},
      {"caret", qpwb::Label(0, 0, "abc", '^'), TextCell(QPW_ALIGN_CENTRE, 0, "abc", 0)},
      {"other prefix", qpwb::Label(0, 0, "abc", '\\'), TextCell(QPW_ALIGN_LEFT, 0, "abc", 0)},
      {"no prefix, no style: style 1", qpwb::Label(0, 0, "abc", 0),
       TextCell(QPW_ALIGN_CENTRE, QPW_FONT_BOLD, "abc", 0)},
      {"style alignment overrides the prefix", qpwb::Label(0, 0, "abc", '"', kFixedLeft),
       TextCell(QPW_ALIGN_LEFT, QPW_FONT_ITALIC, "abc", 0)},
      {"style without alignment keeps it", qpwb::Label(0, 0, "abc", '^', kDate),
       TextCell(QPW_ALIGN_CENTRE, 0, "abc", 0)},
      {"empty", qpwb::Label(0, 0, "", '\''), TextCell(QPW_ALIGN_LEFT, 0, "", 0)},
      {"latin-1 text", qpwb::Label(0, 0, "caf\xe9", '\''),
       TextCell(QPW_ALIGN_LEFT, 0, "caf\xe9", 0)},
      {"formula text", qpwb::FormulaText(0, 0, "Yes", '"', kCurrency),
       TextCell(QPW_ALIGN_RIGHT, 0, "Yes", 0)},
      {"formula text without prefix: style 1", qpwb::FormulaText(0, 0, "Yes", 0),
       TextCell(QPW_ALIGN_CENTRE, QPW_FONT_BOLD, "Yes", 0)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(OneCell(c.cell), Lines{c.expected}) << c.name;
  }
}

TEST(CellValues, LongLabelComesInPiecesOf128Bytes) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(OneCell(qpwb::Label(0, 0, text, '\'')),
            (Lines{TextCell(QPW_ALIGN_LEFT, 0, text.substr(0, 128), 1),
                   TextMore(text.substr(128, 128), 1), TextMore(text.substr(256), 0)}));
  // 127 bytes and the NUL fill one piece exactly.
  EXPECT_EQ(OneCell(qpwb::Label(0, 0, text.substr(0, 127), '\'')),
            (Lines{TextCell(QPW_ALIGN_LEFT, 0, text.substr(0, 127), 0)}));
}

// A label record of column 0, row 0 whose body ends after `text` (no NUL),
// followed by an integer cell in row 1 that must still be found.
Lines CutLabel(const std::string &text, bool withPrefix = true) {
  ByteVector body = qpwb::CellHeaderBody(0, 0, 0, 0);
  if (withPrefix) {
    body.push_back('\'');
  }
  body.insert(body.end(), text.begin(), text.end());
  return CellLines(Notebook(2, [&](NotebookBuilder &nb) {
    nb.Record(qpwb::kLabelCell, body).CellRecord(qpwb::Int(0, 1, 42));
  }));
}

TEST(CellValues, LabelWithoutNulEndsWithItsRecord) {
  const std::string next = DataCell(IntegerCellBytes(42));
  const std::string x128(128, 'x');
  EXPECT_EQ(CutLabel("hello"), (Lines{TextCell(QPW_ALIGN_LEFT, 0, "hello", 0), next}));
  EXPECT_EQ(CutLabel(x128), (Lines{TextCell(QPW_ALIGN_LEFT, 0, x128, 0), next}));
  EXPECT_EQ(CutLabel(x128 + "yz"),
            (Lines{TextCell(QPW_ALIGN_LEFT, 0, x128, 1), TextMore("yz", 0), next}));
  // A later piece that ends on 0xFF (what the reader gives at the end of the
  // file) does not count that byte.
  EXPECT_EQ(CutLabel(x128 + "y\xff"),
            (Lines{TextCell(QPW_ALIGN_LEFT, 0, x128, 1), TextMore("y", 0), next}));
  // No room for text: one empty piece.
  EXPECT_EQ(CutLabel(""), (Lines{TextCell(QPW_ALIGN_LEFT, 0, "", 0), next}));
  // Not even the prefix lies inside the record (the next record's first byte
  // is read as the prefix, which sets nothing).
  EXPECT_EQ(CutLabel("", false), (Lines{TextCell(QPW_ALIGN_LEFT, 0, "", 0), next}));
}

TEST(CellValues, FormulaTextIsFollowedByTheNextCellOfItsColumn) {
  // The cursor stands on the formula-string record after the formula; the
  // search for the next row walks over it.
  const Lines lines = CellLines(Notebook(3, [](NotebookBuilder &nb) {
    nb.CellRecord(qpwb::FormulaText(0, 0, "one", '\''))
        .CellRecord(qpwb::FormulaText(0, 1, "two", '\''));
    nb.CellRecord(qpwb::Int(0, 2, 3));
  }));
  EXPECT_EQ(lines,
            (Lines{TextCell(QPW_ALIGN_LEFT, 0, "one", 0), TextCell(QPW_ALIGN_LEFT, 0, "two", 0),
                   DataCell(IntegerCellBytes(3, {}, 0xFFF00000u))}));
}

}  // namespace
