// qpwview --check-resume: reads a notebook straight through, then again with
// a stop after every cell, saving the position at breaks spread over the
// whole notebook; restores each into the same block, and some spread over
// them into a new block opened on the file, and compares the calls from there
// on with the straight read, up to a window of calls (to the notebook's end
// when it ends first). The positions and the windows are bounded so that the
// check takes a few straight reads' worth of reading on any notebook; the
// straight read is kept as one digest per call in a temporary file, so it
// runs in bounded memory too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/library/filter_api.h"
#include "host/session/host_calls.h"

namespace qpwhost {

struct ResumeCheck {
  std::string problem;     // a read that could not be completed ("" if none)
  std::string difference;  // the first difference found ("" if none)
  size_t calls = 0;        // routine calls of the straight read
  size_t breaks = 0;       // breaks a host can stop at (kinds 4 and 3)
  size_t positions = 0;    // positions saved
  size_t restores = 0;     // restores compared (same block and new block)
  size_t window = 0;       // calls compared after each restore at most
};

// The bytes of a call's record that the library defines, the others cleared.
// A data cell's reserved fields, the upper half of a kind-0 value and
// everything but the kind of an empty cell keep whatever an earlier cell left
// there, and a column description's reserved word is never filled. The brush
// record outlives graph sections, and the fields that cannot change what it
// paints (a hollow brush's colour and hatch, a solid brush's hatch) are what
// an earlier graph left in it. After a restore those bytes may differ from
// the straight read, and no host may read them.
std::vector<uint8_t> DefinedBytes(const HostCall &call);

// A 64-bit digest of what two reads must agree on in a call: the routine id,
// the arguments, the defined record bytes and the text. What the host answered
// is not part of it (a paused read answers kind-4 breaks with 1, a straight
// one with 0).
uint64_t CallDigest(const HostCall &call);

// Positions saved at most: evenly spread over all breaks, and up to
// kMaxSectionPositions more at section breaks.
constexpr size_t kMaxSpreadPositions = 64;
constexpr size_t kMaxSectionPositions = 16;
// Of those, restored into a new block (each one opens the notebook again).
constexpr size_t kMaxNewBlockRestores = 16;
// The calls compared after each restore: kWindowReads straight reads' worth
// over all the positions, and at least kMinWindow.
constexpr size_t kWindowReads = 1;
constexpr size_t kMinWindow = 4096;

// Runs the check on the notebook at `path`, opened as `fileId`, asking for
// the columns first..last.
ResumeCheck CheckResume(const FilterApi &api, const std::string &path, uint32_t fileId,
                        uint16_t firstColumn, uint16_t lastColumn);

}  // namespace qpwhost
