// Expected trace lines of the host routine calls a sheet section makes, built
// from the fields of each call (records byte for byte as the library's wire
// layouts give them).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "host/write/trace.h"
#include "qpwfilter.h"

namespace qpwtest {

using Bytes = std::vector<uint8_t>;

inline std::string Line(int32_t id, Bytes record = {}, Bytes text = {},
                        std::initializer_list<uint32_t> args = {}) {
  qpwhost::HostCall call;
  call.id = id;
  call.record = std::move(record);
  call.text = std::move(text);
  int i = 0;
  for (uint32_t arg : args) {
    call.args[i++] = arg;
  }
  return qpwhost::FormatTraceLine(call);
}

inline Bytes TextBytes(const std::string &text) {
  return Bytes(text.begin(), text.end());
}

inline std::string SectionType(uint32_t type) {
  return R"({"fn":"SetSectionType","type":)" + std::to_string(type) + "}";
}
inline std::string SectionName(const std::string &name) {
  return Line(SO_SET_SECTION_NAME, {}, TextBytes(name));
}
inline std::string BeginColumns() {
  return R"({"fn":"BeginColumns"})";
}
inline std::string EndColumns() {
  return R"({"fn":"EndColumns"})";
}
inline std::string DateOrigin() {
  return R"({"fn":"SetDateOrigin","day":2415019})";
}
inline std::string Query(uint32_t first, uint32_t last) {
  return R"({"fn":"QueryHost","question":1,"first":)" + std::to_string(first) + R"(,"last":)" +
         std::to_string(last) + "}";
}
inline std::string Break(uint32_t kind, int32_t ret) {
  return R"({"fn":"EmitBreak","kind":)" + std::to_string(kind) + R"(,"ret":)" +
         std::to_string(ret) + "}";
}

inline std::string Column(uint32_t width, const std::string &letters) {
  Bytes info(QPW_COLUMN_INFO_SIZE, 0);
  qpw::PutU16(info.data(), QPW_COLUMN_SIZE_FIELD, QPW_COLUMN_INFO_SIZE);
  qpw::PutU32(info.data(), QPW_COLUMN_WIDTH, width);
  std::memcpy(info.data() + QPW_COLUMN_NAME, letters.data(), letters.size());
  return Line(SO_EMIT_COLUMN, info);
}

// Display fields of a data cell; the defaults are those of a cell without style.
struct Shown {
  uint16_t displayType = QPW_DISPLAY_GENERAL;
  uint32_t flags = 0;
  uint16_t precision = 0;
  uint16_t alignment = QPW_ALIGN_RIGHT;
  uint16_t attributes = 0;
};

// A DataCell record; `value` holds the 8 bytes of its value field.
inline Bytes DataCellBytes(uint16_t kind, const Shown &shown, const Bytes &value) {
  Bytes cell(QPW_DATA_CELL_SIZE, 0);
  uint8_t *p = cell.data();
  qpw::PutU16(p, QPW_CELL_SIZE_FIELD, QPW_DATA_CELL_SIZE);
  qpw::PutU16(p, QPW_CELL_KIND, kind);
  qpw::PutU16(p, QPW_CELL_DISPLAY_TYPE, shown.displayType);
  qpw::PutU32(p, QPW_CELL_DISPLAY_FLAGS, shown.flags);
  qpw::PutU16(p, QPW_CELL_PRECISION, shown.precision);
  qpw::PutU16(p, QPW_CELL_ALIGNMENT, shown.alignment);
  qpw::PutU16(p, QPW_CELL_ATTRIBUTES, shown.attributes);
  for (size_t i = 0; i < value.size() && i < 8; ++i) {
    p[QPW_CELL_VALUE + i] = value[i];
  }
  return cell;
}

inline Bytes DoubleBytes(double v) {
  Bytes out(8);
  qpw::PutF64(out.data(), 0, v);
  return out;
}

// An integer cell; `high` are bytes 4-7 of the value field, which kind 0 does
// not write (they keep what an earlier float left there).
inline Bytes IntegerCellBytes(int32_t v, const Shown &shown = {}, uint32_t high = 0) {
  Bytes value(8);
  qpw::PutU32(value.data(), 0, static_cast<uint32_t>(v));
  qpw::PutU32(value.data(), 4, high);
  return DataCellBytes(QPW_CELL_INTEGER, shown, value);
}

inline Bytes FloatCellBytes(double v, const Shown &shown = {}) {
  return DataCellBytes(QPW_CELL_FLOAT, shown, DoubleBytes(v));
}

// The empty cell sent after `previous`: the same record with kind 9.
inline Bytes EmptyAfter(Bytes previous) {
  qpw::PutU16(previous.data(), QPW_CELL_KIND, QPW_CELL_EMPTY);
  return previous;
}

inline std::string DataCell(const Bytes &record) {
  return Line(SO_EMIT_DATA_CELL, record);
}

inline std::string TextCell(uint16_t alignment, uint16_t attributes, const std::string &text,
                            uint32_t more) {
  Bytes header(QPW_TEXT_CELL_HEADER_SIZE, 0);
  qpw::PutU16(header.data(), QPW_TEXT_SIZE_FIELD, QPW_TEXT_CELL_HEADER_SIZE);
  qpw::PutU16(header.data(), QPW_TEXT_ALIGNMENT, alignment);
  qpw::PutU16(header.data(), QPW_TEXT_ATTRIBUTES, attributes);
  return Line(SO_EMIT_TEXT_CELL, header, TextBytes(text),
              {static_cast<uint32_t>(text.size()), more});
}

inline std::string TextMore(const std::string &text, uint32_t more) {
  return Line(SO_EMIT_TEXT_MORE, {}, TextBytes(text), {static_cast<uint32_t>(text.size()), more});
}

// The calls that start a sheet section: its name and one column of the
// default width 9 per letter given.
inline std::vector<std::string> SheetStart(const std::string &name,
                                           const std::vector<std::string> &columns) {
  std::vector<std::string> lines = {SectionType(QPW_SECTION_SHEET), SectionName(name),
                                    BeginColumns()};
  for (const std::string &letters : columns) {
    lines.push_back(Column(9, letters));
  }
  lines.push_back(EndColumns());
  lines.push_back(DateOrigin());
  return lines;
}

inline void Append(std::vector<std::string> &lines, const std::vector<std::string> &more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace qpwtest
