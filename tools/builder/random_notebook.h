// Seeded random notebooks for property tests: several sheets with gaps, every
// cell kind, styles, fonts, custom formats, long labels and formulas with
// text results. The same seed gives the same bytes on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/notebook_builder.h"

namespace qpwb {

struct RandomOptions {
  int maxSheets = 4;    // 1..maxSheets sheets, indices increasing with gaps
  int maxColumns = 12;  // columns 0..maxColumns-1 (at most 256), some left empty
  int maxRows = 40;     // rows 0..maxRows-1, with gaps
  int maxLabel = 300;   // longest label text, in bytes
  int graphs = 0;       // graph definitions without settings, before the first sheet
};

// What was written, so a test can predict what the library reports.
struct RandomNotebook {
  ByteVector bytes;
  uint16_t version = kVersionQpw;
  std::vector<ByteVector> styles{};       // style bodies in table order: style n is styles[n-1]
  std::vector<uint8_t> fontAttributes{};  // attribute byte of font n is fontAttributes[n-1]
  std::vector<std::pair<uint16_t, std::string>> customFormats{};  // (id, text)
  std::vector<Graph> graphs{};
  std::vector<Sheet> sheets{};  // in file order
};

// Layout: header, styles, fonts, custom formats, graph definitions, sheets,
// trailer 401, end-of-file record. Text bytes are 0x20-0x7E and 0xA0-0xFE
// (no NUL and no 0xFF inside a text); cell styles are 0 or within the table.
RandomNotebook MakeRandomNotebook(uint32_t seed, const RandomOptions &options = {});

}  // namespace qpwb
