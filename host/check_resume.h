// qpwview --check-resume: reads a notebook straight through, then again
// saving the position at breaks spread over the whole notebook, restoring
// each into the same block and into a new block opened on the file, and
// compares every call from there on with the straight read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/filter_api.h"

namespace qpwhost {

struct ResumeCheck {
  std::string problem;     // a read that could not be completed ("" if none)
  std::string difference;  // the first difference found ("" if none)
  size_t calls = 0;        // routine calls of the straight read
  size_t breaks = 0;       // breaks a host can stop at (kinds 4 and 3)
  size_t positions = 0;    // positions saved
  size_t restores = 0;     // restores compared (same block and new block)
};

// Positions saved at most: evenly spread over all breaks, and up to
// kMaxSectionPositions more at section breaks.
constexpr size_t kMaxSpreadPositions = 64;
constexpr size_t kMaxSectionPositions = 16;

// Runs the check on the notebook at `path`, opened as `fileId`, asking for
// the columns first..last.
ResumeCheck CheckResume(const FilterApi &api, const std::string &path, uint32_t fileId,
                        uint16_t firstColumn, uint16_t lastColumn);

}  // namespace qpwhost
