// From a graph's stored settings to the section state: conversion of the
// fields that matter into ConvertedSettings, and their application to the
// graph section (type, plot area, manual scale, titles, legend, markers and
// series colours and styles).
#pragma once

#include <cstdint>

#include "core/filter_state.h"
#include "graph/settings_layout.h"

namespace qpw {

// Copies the fields that matter from StoredSettings (kStoredSettingsSize
// bytes) into `converted`, turning pairs of flag words into bits.
void ConvertSettings(ConvertedSettings *converted, const uint8_t *stored);

// Applies `converted` to the current graph section; grows the drawing frame to
// hold the plot area and the legend.
void ApplySettings(const ConvertedSettings *converted, FilterState *st);

// Fills `block` from a converted title: its text, and unless the text is
// empty, its height (5 x the font size). An empty text keeps the height.
void ApplyTitle(const ConvertedTitle *title, TextBlock *block);

// Whether right > left and top < bottom.
bool RectIsValid(const Rect16 &rect);

}  // namespace qpw
