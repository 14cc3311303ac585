/*
 * Checks the texts made from one data cell: shown, raw, type name and JSON value. FieldsOf builds
 * the cell from a kind, a value and a named format, and a table holds the four results expected of
 * it. Further tests move the date origin and compare WriteValueAndShown, which makes two texts in
 * one call, with JsonValue and ShownText. Raw text turns a date or time into ISO 8601 where it
 * can, while JSON keeps the serial number.
 */
#include "host/show/raw_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host/show/escape.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

constexpr uint32_t kOrigin = QPW_DATE_ORIGIN_JULIAN_DAY;  // 30 December 1899

// Display fields of a few formats.
struct Format {
  uint16_t displayType;
  uint32_t flags;
  uint16_t precision;
};
constexpr Format kGeneral{0, 0, 0};
constexpr Format kFixed2{4, 0, 2};
constexpr Format kDate{6, 0x212200, 1616};                 // 30-Dec-99
constexpr Format kTime{7, 0x40000, 4096};                  // 18:00:00
constexpr Format kDateTime{5, 0x234100, 1672 + 4 * 4096};  // 01/01/00 18:00
constexpr Format kWeekdayOnly{5, 0x400800, 1};             // Monday

// One cell and what it must give. An integer row needs a whole value within int32_t, because
// FieldsOf converts it.
struct Case {
  uint16_t kind;
  double value;
  Format format;
  const char *shown;
  const char *raw;
  const char *type;
  const char *json;
};

// JSON has no number for NaN, so its row expects a quoted string there but a bare NaN as raw text.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The day is the floor of the serial and the rest is the time: -0.25 is day -1, 29 December 1899,
// plus 0.75 of a day, 18:00. Raw times round to the millisecond, and the carry reaches the date:
// 36526.9999999999 lies about 9 microseconds before midnight, so it becomes 2 January 2000 at
// 00:00:00.
const Case kCases[] = {
    // Numbers: the shortest text that reads back as the same double.
    {QPW_CELL_FLOAT, 10, kGeneral, "10", "10", "number", "10"},
    {QPW_CELL_FLOAT, 0.1, kGeneral, "0.1", "0.1", "number", "0.1"},
    {QPW_CELL_FLOAT, 1e20, kGeneral, "1E+20", "1e+20", "number", "1e+20"},
    {QPW_CELL_FLOAT, 0.1 + 0.2, kGeneral, "0.3", "0.30000000000000004", "number",
     "0.30000000000000004"},
    {QPW_CELL_FLOAT, 1234.5678, kFixed2, "1234.57", "1234.5678", "number", "1234.5678"},
    {QPW_CELL_INTEGER, 42, kFixed2, "42.00", "42", "number", "42"},
    {QPW_CELL_FLOAT, kNaN, kFixed2, "NaN", "NaN", "number", "\"nan\""},
    // Dates from the origin, in the proleptic Gregorian calendar (1900 is no
    // leap year).
    {QPW_CELL_FLOAT, 0, kDate, "30-Dec-99", "1899-12-30", "date", "0"},
    {QPW_CELL_INTEGER, 1, kDate, "31-Dec-99", "1899-12-31", "date", "1"},
    {QPW_CELL_FLOAT, 59, kDate, "27-Feb-00", "1900-02-27", "date", "59"},
    {QPW_CELL_FLOAT, 60, kDate, "28-Feb-00", "1900-02-28", "date", "60"},
    {QPW_CELL_FLOAT, 61, kDate, "01-Mar-00", "1900-03-01", "date", "61"},
    {QPW_CELL_FLOAT, 36585, kDate, "29-Feb-00", "2000-02-29", "date", "36585"},
    // A date whose value has a fraction keeps its time of day.
    {QPW_CELL_FLOAT, 36585.75, kDate, "29-Feb-00", "2000-02-29T18:00:00", "datetime", "36585.75"},
    {QPW_CELL_FLOAT, 45285.75, kWeekdayOnly, "Monday", "2023-12-25T18:00:00", "datetime",
     "45285.75"},
    {QPW_CELL_FLOAT, -1, kDate, "29-Dec-99", "1899-12-29", "date", "-1"},
    {QPW_CELL_FLOAT, 45285, kWeekdayOnly, "Monday", "2023-12-25", "date", "45285"},
    // Times of day, to the millisecond.
    {QPW_CELL_FLOAT, 0.5, kTime, "12:00:00", "12:00:00", "time", "0.5"},
    {QPW_CELL_FLOAT, 0.5 + 1.25 / 86400, kTime, "12:00:01", "12:00:01.250", "time",
     "0.5000144675925926"},
    // A time whose value holds whole days keeps its day.
    {QPW_CELL_FLOAT, 1.5, kTime, "12:00:00", "1899-12-31T12:00:00", "datetime", "1.5"},
    {QPW_CELL_FLOAT, -0.25, kTime, "18:00:00", "1899-12-29T18:00:00", "datetime", "-0.25"},
    {QPW_CELL_FLOAT, 36526.75, kDateTime, "01/01/00 18:00", "2000-01-01T18:00:00", "datetime",
     "36526.75"},
    {QPW_CELL_FLOAT, 36526.9999999999, kDateTime, "01/02/00 00:00", "2000-01-02T00:00:00",
     "datetime", "36526.9999999999"},
    // Past the year 9999 ISO 8601 takes a sign; the shown text is general.
    {QPW_CELL_FLOAT, 2958466, kDate, "2958466", "+10000-01-01", "date", "2958466"},
    // Too far from the origin to be a day: the number.
    {QPW_CELL_FLOAT, 1e300, kDate, "1E+300", "1e+300", "date", "1e+300"},
};

// The fields of a data cell of this kind, value and format.
DataCellFields FieldsOf(uint16_t kind, double value, const Format &format) {
  DataCellFields f;
  f.kind = kind;
  f.displayType = format.displayType;
  f.flags = format.flags;
  f.precision = format.precision;
  // Converted for integer cells only: turning NaN or 1e300 into an int32_t is undefined behaviour.
  f.intValue = kind == QPW_CELL_INTEGER ? static_cast<int32_t>(value) : 0;
  f.floatValue = value;
  return f;
}

TEST(RawValue, RawShownAndIsoOfCells) {
  for (const Case &c : kCases) {
    const DataCellFields f = FieldsOf(c.kind, c.value, c.format);
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(ShownText(f, kOrigin), c.shown);
    EXPECT_EQ(RawText(f, kOrigin), c.raw);
    // Neither this nor JsonValue takes the origin. The type follows from format and value
    // together: under kTime 0.5 is a time, but 1.5 is a datetime because it holds a whole day.
    EXPECT_EQ(CellTypeName(DataCellType(f)), c.type);
    EXPECT_EQ(JsonValue(f), c.json);
  }
}

TEST(RawValue, IsoFollowsTheDateOrigin) {
  // Serial 0 is the origin the library sends, whatever day that is.
  constexpr uint32_t kFirstOf1904 = 2416481;
  EXPECT_EQ(IsoText(0, CellType::kDate, kFirstOf1904), "1904-01-01");
  // One whole day after 1 January 1904 is the 2nd, and the half day left over is noon.
  EXPECT_EQ(IsoText(1.5, CellType::kDateTime, kFirstOf1904), "1904-01-02T12:00:00");
  // A plain number has no ISO form, so the result is empty whatever the origin.
  EXPECT_EQ(IsoText(1.5, CellType::kNumber, kFirstOf1904), std::nullopt);
}

TEST(RawValue, ValueAndShownFromTheSameDigitsAreTheirOwnTexts) {
  struct Number {
    uint16_t kind;
    double value;
    Format format;
    // What WriteValueAndShown must return. True means that both texts come from one set of digits,
    // not that they are equal: 1.5e-7 gives 1.5e-07 as value and 1.5E-07 as shown. 0.1 + 0.2 is
    // false because its value needs 17 digits while the general form shows 0.3.
    bool sameDigits;
  } const kNumbers[] = {
      {QPW_CELL_FLOAT, 0.1, kGeneral, true},
      {QPW_CELL_FLOAT, -2.5, kGeneral, true},
      {QPW_CELL_FLOAT, 123456.789, kGeneral, true},
      {QPW_CELL_FLOAT, 1.5e-7, kGeneral, true},
      {QPW_CELL_FLOAT, 999999999999999, kGeneral, true},
      {QPW_CELL_FLOAT, 1e15, kGeneral, false},
      {QPW_CELL_FLOAT, 1e20, kGeneral, false},
      {QPW_CELL_FLOAT, 0.1 + 0.2, kGeneral, false},
      {QPW_CELL_FLOAT, 0, kGeneral, false},
      {QPW_CELL_FLOAT, -0.0, kGeneral, false},
      {QPW_CELL_FLOAT, 5e-324, kGeneral, false},
      {QPW_CELL_FLOAT, kNaN, kGeneral, false},
      {QPW_CELL_FLOAT, 1234.5678, kFixed2, false},
      {QPW_CELL_INTEGER, -7, kGeneral, true},
      {QPW_CELL_INTEGER, 42, kFixed2, false},
  };
  for (const Number &n : kNumbers) {
    const DataCellFields f = FieldsOf(n.kind, n.value, n.format);
    char value[kMostDigitsTextBytes];
    char shown[kMostDigitsTextBytes];
    // The end pointers start at the front of their buffers and are passed by address for the call
    // to move on. The texts are read as ranges, so no closing zero is needed.
    char *valueEnd = value;
    char *shownEnd = shown;
    SCOPED_TRACE(n.value);
    ASSERT_EQ(WriteValueAndShown(f, &valueEnd, &shownEnd), n.sameDigits);
    // After a false return the buffers are not read; such a cell's texts have to come from
    // JsonValue and ShownText.
    if (n.sameDigits) {
      EXPECT_EQ(std::string(value, valueEnd), JsonValue(f));
      EXPECT_EQ(std::string(shown, shownEnd), ShownText(f, kOrigin));
    }
  }
}

TEST(RawValue, JsonNumbersAreShortest) {
  EXPECT_EQ(JsonDouble(60), "60");
  // The exponent form wins by length: -1.2e-05 has eight characters, -0.000012 has nine.
  EXPECT_EQ(JsonDouble(-1.2e-5), "-1.2e-05");
  EXPECT_EQ(JsonDouble(-std::numeric_limits<double>::infinity()), "\"-inf\"");
}

}  // namespace
}  // namespace qpwhost
