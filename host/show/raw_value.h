// The stored value of a cell as data: its type by the display fields, its
// number in the shortest text that reads back as the same double, and a date
// or time as ISO 8601.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/show/value_format.h"

namespace qpwhost {

enum class CellType { kNumber, kDate, kTime, kDateTime, kText };

// "number", "date", "time", "datetime" or "text".
std::string_view CellTypeName(CellType type);

// The type of a data cell: a date, a time or both when its display fields
// show one, a number otherwise. A date whose value has a fraction is a date
// and time, as is a time whose value holds whole days (below 0 or from 1).
CellType DataCellType(const DataCellFields &cell);

// The shortest text that reads back as the same double ("10", "0.1",
// "1e+20"); "nan", "inf" and "-inf" for what is no number.
std::string ShortestNumber(double value);

// `value` (days since the day `originDay`, a Julian day number) in ISO 8601
// for a date ("1995-03-14"), a time of day ("13:45:07", milliseconds when
// there are any) or both ("1995-03-14T13:45:07"), in the proleptic Gregorian
// calendar; a year past 9999 gets a sign ("+10000-01-01"). Empty for a number
// type and for a value too far from the origin to be a day.
std::optional<std::string> IsoText(double value, CellType type, uint32_t originDay);

// The value of a data cell as text: an integer as it is, a date or time in
// ISO 8601, another number in its shortest form; a value that is no number
// as the shown text spells it ("NaN", "Inf"); "" for an empty cell.
std::string RawText(const DataCellFields &cell, uint32_t originDay);

// The value of a data cell as JSON: the shortest number, or "nan", "inf",
// "-inf" as strings; null for an empty cell.
std::string JsonValue(const DataCellFields &cell);

// The same written at p, which has room for kMostDigitsTextBytes; its end.
char *WriteJsonValue(const DataCellFields &cell, char *p);

// A data cell's value as JSON and its shown text, written at *value and
// *shown (room for kMostDigitsTextBytes each; both moved to their ends) where
// both come from the same digits: an integer or a float whose fifteen digits
// hold it (ShortestDigits), in the general form. False for the others.
bool WriteValueAndShown(const DataCellFields &cell, char **value, char **shown);

}  // namespace qpwhost
