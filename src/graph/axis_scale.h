// Axis scaling: one pass over the data sheet's cells collects the extremes of
// the plotted values and the per-series totals; an automatic value axis then
// gets ends on whole multiples of a power of ten, a tick step and the power of
// ten (scaleExp) that lets it be drawn with integers.
#pragma once

#include <cstdint>

#include "core/filter_state.h"

namespace qpw {

// Stacked bar graph types: their extremes are the sums over the series.
bool IsStackedGraphType(int32_t graphType);

// Area graph types: their series are stacked too, so they scale the same sums.
bool IsAreaGraphType(int32_t graphType);

// Scales the value axis of the current graph section; 0.
int16_t ScaleAxis(FilterState *st);

// The decimal exponent of x: the number of multiplications by 0.1 that bring
// |x| > 1 below 10; minus the number of multiplications by 10 that bring
// 0 < |x| <= 1 above 1; 0 for 0 and for a value that is not finite.
int32_t DecimalExponent(double x);

}  // namespace qpw
