// The writer behind the page: a sheet's columns, its rows in batches (the
// page keeps them as text and decodes only the rows in view), each graph's
// picture, the cells read so far and how the reading ended.
#pragma once

#include <memory>

#include "host/file/memory_file.h"
#include "host/model/writer.h"

namespace qpwweb {

std::unique_ptr<qpwhost::Writer> MakePageWriter();

// The style number of a cell in a row event: its font attribute bits
// (bold 1, italic 2, underline 4, strikeout 8) and its alignment times 16.
int CellStyle(const qpwhost::DocCell &cell);

}  // namespace qpwweb
