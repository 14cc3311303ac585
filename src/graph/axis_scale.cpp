#include "graph/axis_scale.h"

#include <cmath>

#include "graph/number_text.h"
#include "graph/read_point.h"
#include "input/local_file.h"

namespace qpw {
namespace {

// i32 sums wrap, as the 32-bit arithmetic of the format does.
int32_t AddWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t SubtractWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t SeriesCount(const GraphSection &g) {
  return g.seriesCount < kMaxSeries ? g.seriesCount : kMaxSeries;
}

bool InRange(const SeriesRec &s, uint16_t row, uint16_t column, uint16_t sheet) {
  return row >= s.rangeFirstRow && row <= s.rangeLastRow && sheet == s.rangeSheet &&
         column >= s.rangeFirstCol && column <= s.rangeLastCol;
}

// One pass over the cells of the data sheet: the extremes in the data window
// and the totals and extremes of each series.
void CollectValues(FilterState *st) {
  GraphSection &g = st->section.graph;
  const int32_t seriesCount = SeriesCount(g);
  // The pie renderer brings each value back to the scale of its total.
  g.totalScaleExp = g.scaleExp;
  for (int32_t s = 0; s < seriesCount; ++s) {
    g.series[s].seriesMax = 0.0;
    g.series[s].seriesMin = 0.0;
    g.series[s].totalCount = 0;
  }
  const bool sheetKnown = g.dataSheet >= 0 && g.dataSheet < kMaxSheets;
  LocalSeek(st->file, sheetKnown ? static_cast<int32_t>(st->sheetPos[g.dataSheet]) : 0, kSeekSet);
  uint16_t row = 0;
  uint16_t column = 0;
  uint16_t sheet = 0;
  for (;;) {
    const uint16_t status = ReadPoint(&row, &column, &sheet, st);
    if (status == kPointEnd) {
      break;
    }
    if (status != kPointNumber || row < g.dataFirstRow || row > g.dataLastRow ||
        column < g.dataFirstCol || column > g.dataLastCol || sheet != g.dataSheet) {
      continue;
    }
    const double v = st->valueScaled;
    if (v > g.dataMax) {
      g.dataMax = v;
    }
    if (v < g.dataMin) {
      g.dataMin = v;
    }
    for (int32_t s = 0; s < seriesCount; ++s) {
      SeriesRec &series = g.series[s];
      if (!InRange(series, row, column, sheet)) {
        continue;
      }
      series.totalValue += std::fabs(v);
      const int32_t magnitude = st->valueInt < 0 ? SubtractWrapping(0, st->valueInt) : st->valueInt;
      series.totalCount = AddWrapping(series.totalCount, magnitude);
      if (v > series.seriesMax) {
        series.seriesMax = v;
      }
      if (v < series.seriesMin) {
        series.seriesMin = v;
      }
    }
  }
}

// Moves a data extreme out to a whole multiple of 10^e; the number of such
// multiples it spans.
double RoundOut(double &extreme, double power) {
  const double sign = extreme > 0.0 ? 1.0 : -1.0;
  const int32_t n = TruncateToInt32(extreme / power + 0.999 * sign);
  extreme = n * power;
  return TruncateToInt32(std::fabs(extreme) / power);
}

// The automatic scale from dataMax and dataMin.
void ScaleAutomatically(GraphSection &g) {
  double t = 4.0;
  const int32_t maxExp = DecimalExponent(g.dataMax);
  const int32_t minExp = DecimalExponent(g.dataMin);
  const double power = PowerOfTen(maxExp > minExp ? maxExp : minExp);
  // The extremes are copied out: the section record is packed, so a double in
  // it may not lie at a double's alignment.
  double dataMax = g.dataMax;
  double dataMin = g.dataMin;
  if (dataMax != 0.0) {
    t = RoundOut(dataMax, power);
  }
  if (dataMin != 0.0) {
    t += RoundOut(dataMin, power);
  }
  g.dataMax = dataMax;
  g.dataMin = dataMin;
  // Extremes far below their power of ten round to no multiple at all.
  if (!(t > 0.0)) {
    t = 4.0;
  }
  while (t < 4.0) {
    t *= 2.0;
  }
  g.autoScale = 0;
  g.scaleExp = 0;
  if (g.dataMax == g.dataMin) {
    if (g.dataMax != 0.0) {
      g.dataMin = 0.0;
    } else {
      g.dataMax = 100.0;
    }
  }
  const double step = (g.dataMax - g.dataMin) / t;
  const double span = std::fabs(g.dataMax - g.dataMin);
  const double stepSize = std::fabs(step);
  int32_t e = g.scaleExp;
  // A span that is not finite (extremes rounded out beyond the double range)
  // gives the search nothing to go by.
  if (std::isfinite(span)) {
    while (e < kExponentBound && (span * PowerOfTen(e) < 2.0 || stepSize * PowerOfTen(e) < 1.0)) {
      ++e;
    }
    while (e > -kExponentBound && (span * PowerOfTen(e) > 1e6 || stepSize * PowerOfTen(e) > 1e6)) {
      --e;
    }
  }
  const double scale = PowerOfTen(e);
  g.scaleExp = e;
  g.axisMax = TruncateToInt32(g.dataMax * scale);
  g.axisMin = TruncateToInt32(g.dataMin * scale);
  g.tickStep = TruncateToInt32(step * scale + 0.5);
  g.valueSpan = SubtractWrapping(g.axisMax, g.axisMin);
}

}  // namespace

bool IsStackedGraphType(int32_t graphType) {
  return graphType == 6 || graphType == 13 || graphType == 24 || graphType == 25;
}

bool IsAreaGraphType(int32_t graphType) {
  switch (graphType) {
    case 3:
    case 4:
    case 14:
    case 17:
    case 29:
    case 34:
    case 38:
    case 39:
      return true;
    default:
      return false;
  }
}

int16_t ScaleAxis(FilterState *st) {
  GraphSection &g = st->section.graph;
  CollectValues(st);
  // Area graphs draw their series one on the other, as stacked bars do.
  if (IsStackedGraphType(g.graphType) || IsAreaGraphType(g.graphType)) {
    double sumMax = 0.0;
    double sumMin = 0.0;
    for (int32_t s = 0; s < SeriesCount(g); ++s) {
      sumMax += g.series[s].seriesMax;
      sumMin += g.series[s].seriesMin;
    }
    if (sumMax > g.dataMax) {
      g.dataMax = sumMax;
    }
    if (sumMin < g.dataMin) {
      g.dataMin = sumMin;
    }
  }
  if (g.autoScale != 0) {
    ScaleAutomatically(g);
  }
  if (g.valueSpan == 0) {
    g.valueSpan = 100;
  }
  return 0;
}

int32_t DecimalExponent(double x) {
  if (!std::isfinite(x) || x == 0.0) {
    return 0;
  }
  int32_t count = 0;
  if (std::fabs(x) > 1.0) {
    while (std::fabs(x) >= 10.0) {
      x *= 0.1;
      ++count;
    }
    return count;
  }
  while (std::fabs(x) <= 1.0) {
    x *= 10.0;
    ++count;
  }
  return -count;
}

}  // namespace qpw
