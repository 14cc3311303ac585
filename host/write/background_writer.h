// Writers on a thread of their own: the reading thread hands them what it
// receives a few thousand cells at a time and reads on while they write. For
// the streamed forms, whose writers need no measure and see no calls; the
// cells' shown texts are made on that thread, so the reading spares them.
// Memory stays bounded: at most a few batches are on their way.
#pragma once

#include <memory>
#include <vector>

#include "host/model/writer.h"

namespace qpwhost {

// Passes everything it receives on to `writers` (which it does not own), in
// order, on one thread; the notebook's end, Failure and Notice once they have
// written everything before. An allocation failure on the thread is thrown
// again from EndNotebook. nullptr when the system gives no threads.
std::unique_ptr<Writer> MakeBackgroundWriter(std::vector<Writer *> writers);

}  // namespace qpwhost
