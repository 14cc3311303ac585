// The shared fuzz harness: one driver per entry road of the library. Each
// target is a thin LLVMFuzzerTestOneInput over one of these; the same drivers
// replay the seed corpora and tests/regress/*.bin under ctest.
//
// A driver never returns a failure: a broken contract (a record passed with a
// wrong size field, a text piece longer than the text buffer, a routine called
// with user values other than those installed, too much reading for the
// input's size) is reported on stderr and ends the process with abort(), so
// that libFuzzer and the replay both see it as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/session/host_calls.h"

namespace qpwfuzz {

// Input of the whole-read driver: a control block, then the notebook bytes.
//   byte 0   bits 0-1: file id (0 from the version word, 1 = 1420, 2 = 1429,
//            3 = 1411); bit 2: read on after PxStreamSection failed;
//            bit 3: the host file serves at most 7 bytes per read;
//            bit 4: the first column range answered is kept for the whole
//            read, and every restored position must read on exactly as the
//            first reading did (fuzz/resume_log.h)
//   byte 1   length L of the host script (at most what remains)
//   L bytes  the host script, used cyclically (empty: defaults below)
//   rest     the notebook
// The script answers the host's questions in call order:
//   SoQueryHost: two bytes a, b: first column a, last column b (b >= 0xF8
//     reaches past column 255); default 0 to 0xFFFF.
//   SoEmitBreak kind 4: one byte; bit 0 pauses (answers 1); when paused, bit 1
//     saves the position after the read, bits 2-3 then restore the saved
//     position (1: into the same block, 2: into a fresh block opened on the
//     same notebook, 3: both in turn). Default 0: never pause.
//   SoEmitBreak kind 3: one byte; bit 0 saves the position before the next
//     section. Kinds 2 and 3 are always answered 1.
constexpr size_t kControlBytes = 2;

// The whole read through the entry points: open, every section, every read,
// saves and restores, close.
void FuzzWholeRead(const uint8_t *data, size_t size);

// The custom-format analysis over one record body after another (format id,
// text, NUL), checking that each analysis reads exactly through its NUL.
void FuzzCustomFormats(const uint8_t *data, size_t size);

// The graph settings decoder over compressed bytes: the expansion alone, then
// the decode, merge and conversion of a settings-data record holding them and
// the application of the result to a graph section.
void FuzzSettings(const uint8_t *data, size_t size);

// The host's writers (text, CSV, JSON, HTML, SVG and trace lines) over a
// document built from a stream of routine calls read from the input.
void FuzzWriters(const uint8_t *data, size_t size);

// The whole host path: the input is a notebook file, read by the host
// library into every writer as qpwview reads a file.
void FuzzHost(const uint8_t *data, size_t size);

// The input of FuzzWriters that replays `calls` (texts and bodies cut to 255
// bytes), for the seed corpus.
std::vector<uint8_t> EncodeWriterCalls(const std::vector<qpwhost::HostCall> &calls);

}  // namespace qpwfuzz
