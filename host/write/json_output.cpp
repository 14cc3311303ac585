// The JSON form: every section, with raw values and shown texts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/show/escape.h"
#include "host/write/output.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The shortest text that reads back as the same double; "nan", "inf" and
// "-inf" as JSON strings.
std::string JsonDouble(double v) {
  // JSON has no number for these values. A NaN also differs from itself, so the loop below would
  // find no match and leave a bare nan in the output.
  if (std::isnan(v)) {
    return "\"nan\"";
  }
  if (std::isinf(v)) {
    return v < 0 ? "\"-inf\"" : "\"inf\"";
  }
  char buf[40];
  // Precision grows until the text reads back equal: 2.5 prints as 2 with one digit, which fails,
  // then as 2.5 with two. 100 stops at once as 1e+02, still a valid JSON number. 17 digits are
  // enough for any double, so the last pass needs no fallback.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) {
      break;
    }
  }
  return buf;
}

// Text cells return from inside the switch because they carry no number format. Integer and float
// cells set kind and value, then share the return at the end, which adds the display type, flags
// and precision.
std::string CellJson(const DocCell &c) {
  std::string kind;
  std::string value;
  switch (c.kind) {
    case CellKind::kNone:
    case CellKind::kEmpty:
      return "null";
    case CellKind::kText:
      return "{\"kind\": \"text\", \"value\": " + JsonText(c.text) +
             ", \"shown\": " + JsonText(c.shown) +
             ", \"alignment\": " + std::to_string(c.alignment) +
             ", \"attributes\": " + std::to_string(c.attributes) + "}";
    case CellKind::kInteger:
      kind = "integer";
      value = std::to_string(c.fields.intValue);
      break;
    case CellKind::kFloat:
      kind = "float";
      value = JsonDouble(c.fields.floatValue);
      break;
  }
  return "{\"kind\": \"" + kind + "\", \"value\": " + value + ", \"shown\": " + JsonText(c.shown) +
         ", \"displayType\": " + std::to_string(c.fields.displayType) +
         ", \"flags\": " + std::to_string(c.fields.flags) +
         ", \"precision\": " + std::to_string(c.fields.precision) +
         ", \"alignment\": " + std::to_string(c.alignment) +
         ", \"attributes\": " + std::to_string(c.attributes) + "}";
}

// Continues the object that WriteJson has opened, hence the leading comma; WriteJson also closes
// it.
void WriteSheet(const DocSection &s, std::ostream &out) {
  out << ",\n      \"firstColumn\": " << s.firstColumn << ",\n      \"columns\": [";
  for (uint32_t i = 0; i < s.columnCount; ++i) {
    DocColumn column = ShownColumn(s, i);
    out << (i == 0 ? "" : ", ") << "{\"name\": " << JsonText(column.name)
        << ", \"width\": " << column.width << "}";
  }
  out << "],\n      \"rows\": [";
  for (size_t r = 0; r < s.rows.size(); ++r) {
    out << (r == 0 ? "\n        [" : ",\n        [");
    // Runs over the sheet's column count, not the row's own length, so array position i is the
    // same column in every row and blanks show as null.
    for (uint32_t i = 0; i < s.columnCount; ++i) {
      out << (i == 0 ? "" : ", ") << CellJson(CellAt(s, r, i));
    }
    out << "]";
  }
  out << (s.rows.empty() ? "]" : "\n      ]");
}

}  // namespace

void WriteJson(const Document &doc, std::ostream &out) {
  out << "{\n  \"dateOrigin\": " << doc.dateOrigin << ",\n  \"sections\": [";
  for (size_t i = 0; i < doc.sections.size(); ++i) {
    const DocSection &s = doc.sections[i];
    // Any type other than graph is labelled "sheet" and gets columns and rows; a graph has just
    // its type and name.
    bool graph = s.type == QPW_SECTION_GRAPH;
    out << (i == 0 ? "\n    {" : ",\n    {") << "\n      \"type\": \""
        << (graph ? "graph" : "sheet") << "\",\n      \"name\": " << JsonText(s.name);
    if (!graph) {
      WriteSheet(s, out);
    }
    out << "\n    }";
  }
  out << (doc.sections.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace qpwhost
