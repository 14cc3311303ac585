// A sheet's cells as they are read, in chunks, through a ReadStream.
#pragma once

#include <memory>
#include <vector>

#include "python/src/cell_values.h"
#include "python/src/read_stream.h"

namespace qpwpy {

constexpr size_t kChunkCells = 4096;  // cells handed over at once
constexpr size_t kQueuedChunks = 4;   // chunks the reading may run ahead

using CellStream = ReadStream<std::vector<CellValue>>;

// Starts reading the cells of the sheet of section `section` (from 0) of
// `file`, which the stream keeps open.
std::unique_ptr<CellStream> StartCellStream(std::shared_ptr<const NotebookFile> file,
                                            ReadSetup setup, size_t section);

}  // namespace qpwpy
