// Damaged copies of a notebook, for the tests and benchmarks of bad input:
// bytes flipped, record lengths set to 0xFFFF, 0x0000 and 0x8000, bytes
// inserted; the same copies for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/notebook_builder.h"

namespace qpwb {

// The start of every record of a well-framed notebook.
std::vector<size_t> RecordStarts(const ByteVector &b);

// Seven damaged copies of `b`: three with four bits flipped, three with one
// record's length set to 0xFFFF, 0x0000 and 0x8000, one with three bytes
// inserted before a record.
std::vector<ByteVector> Damage(const ByteVector &b, uint32_t seed);

}  // namespace qpwb
