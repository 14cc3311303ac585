// Decoding of a graph's compressed settings: the settings-data record that
// follows a graph-settings record is expanded (LZW), merged word by word with
// DefaultSettings and converted into ConvertedSettings.
#pragma once

#include <cstdint>

#include "core/filter_state.h"
#include "graph/settings_layout.h"

namespace qpw {

// A record source: reads the next record of the notebook of `st` whole and
// returns its type minus 730 (so 0 for a settings-data record), the number of
// body bytes kept and where they are.
using SettingsRecordSource = int32_t (*)(uint16_t *length, const uint8_t **body, FilterState *st);

// The record source over the notebook of `st`: reads the type and length (75
// for type 833, whatever its length says), keeps the first 2050 body bytes in
// settingsInBuf and skips the rest.
int32_t ReadSettingsRecord(uint16_t *length, const uint8_t **body, FilterState *st);

// Writes DefaultSettings (kStoredSettingsSize bytes) into `out`.
void BuildDefaultSettings(uint8_t *out);

// Merges the decoded record with DefaultSettings into StoredSettings, in
// place: every word but those of kUnmergedWords is XORed with the default
// word whose index is its own minus the number of kUnmergedWords below it.
void MergeDefaultSettings(uint8_t *decoded, const uint8_t *defaults);

// Reads the next record from `source`, which is handed `st`; for a
// settings-data record, expands, merges and converts it into `converted`
// (zero-filled by the caller), which stays untouched otherwise or when no
// working storage is available. 0. Everything the decode works in belongs to
// this call (the bit reader, the output record) or to `st` (the input), so
// decodes for different state blocks may run at once.
int16_t DecodeSettings(ConvertedSettings *converted, SettingsRecordSource source, FilterState *st);

}  // namespace qpw
