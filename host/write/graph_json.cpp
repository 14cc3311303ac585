/*
 * Builds the JSON text that describes a graph, as members to be placed inside an object that the
 * caller has opened. Each value is first made as finished JSON, and Member then adds the comma,
 * the indent and the key. The members are appended in a fixed order, with the series last.
 */
#include "host/write/graph_json.h"

#include <cstdio>

#include "host/show/escape.h"

namespace qpwhost {

namespace {

// kNone and any value outside the enum leave the switch and give "none", so the result is never
// null.
const char *LegendName(LegendPlace place) {
  switch (place) {
    case LegendPlace::kBelow:
      return "below";
    case LegendPlace::kRight:
      return "right";
    case LegendPlace::kNone:
      break;
  }
  return "none";
}

// The text starts with a comma, so the object must already hold a member. `json` goes in
// unchanged: strings have to come through JsonText first.
std::string Member(const std::string &indent, const char *key, const std::string &json) {
  return ",\n" + indent + "\"" + key + "\": " + json;
}

}  // namespace

std::string ColourHex(uint32_t rgb) {
  // Eight bytes are exactly the #, six digits and the terminator. The mask drops the top byte,
  // which keeps the number to six digits; 0xFF gives "#0000ff".
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
  return text;
}

std::string GraphJsonMembers(const GraphDescription &d,
                             const std::map<uint32_t, std::string> &sheetNames,
                             const std::string &indent) {
  std::string json = Member(indent, "graphType", std::to_string(d.typeCode));
  json += Member(indent, "family", JsonText(GraphFamilyName(d.family)));
  json += Member(indent, "threeD", d.threeD ? "true" : "false");
  json += Member(indent, "title", JsonText(d.title));
  json += Member(indent, "subtitle", JsonText(d.subtitle));
  json += Member(indent, "xTitle", JsonText(d.xTitle));
  json += Member(indent, "yTitle", JsonText(d.yTitle));
  json += Member(indent, "legend", JsonText(LegendName(d.legend)));
  json += Member(indent, "valueAxis",
                 std::string("{\"scale\": ") + (d.axis.manual ? "\"manual\"" : "\"automatic\"") +
                     ", \"min\": " + JsonDouble(d.axis.minimum) + ", \"max\": " +
                     JsonDouble(d.axis.maximum) + ", \"step\": " + JsonDouble(d.axis.step) + "}");
  std::string categories = "[";
  for (size_t k = 0; k < d.categories.size(); ++k) {
    categories += (k == 0 ? "" : ", ") + JsonText(d.categories[k]);
  }
  json += Member(indent, "categories", categories + "]");
  std::string series = "[";
  for (size_t i = 0; i < d.series.size(); ++i) {
    const GraphSeries &s = d.series[i];
    // A sheet that the map lacks gives a null name, while sheetIndex is written either way, so the
    // series can still be told apart by sheet.
    const auto sheet = sheetNames.find(s.range.sheet);
    // A negative hatch means none and is written as null; 0 is a real value and stays a number.
    series += (i == 0 ? "\n" : ",\n") + indent + "  {\"name\": " + JsonText(s.name) +
              ", \"sheetIndex\": " + std::to_string(s.range.sheet) +
              ", \"sheet\": " + (sheet == sheetNames.end() ? "null" : JsonText(sheet->second)) +
              ", \"range\": " + JsonText(RangeAddress(s.range)) +
              ", \"colour\": " + JsonText(ColourHex(s.colour)) +
              ", \"hatch\": " + (s.hatch < 0 ? std::string("null") : std::to_string(s.hatch)) + "}";
  }
  // Both keys are left out altogether when there are no slice colours, so a reader of the JSON
  // must not count on pieLabels being there.
  if (!d.sliceColours.empty()) {
    std::string colours = "[";
    for (size_t k = 0; k < d.sliceColours.size(); ++k) {
      colours += (k == 0 ? "" : ", ") + JsonText(ColourHex(d.sliceColours[k]));
    }
    json += Member(indent, "sliceColours", colours + "]");
    json += Member(indent, "pieLabels",
                   d.pieLabels == PieLabels::kNone     ? "\"none\""
                   : d.pieLabels == PieLabels::kValues ? "\"values\""
                                                       : "\"percentages\"");
  }
  // Without series the array closes at once as "[]"; otherwise the bracket goes on its own line at
  // the member's indent.
  json += Member(indent, "series", series + (d.series.empty() ? "]" : "\n" + indent + "]"));
  return json;
}

}  // namespace qpwhost
