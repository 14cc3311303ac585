// The graph sections of a notebook file as the host library reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/model/drawing.h"
#include "host/model/writer.h"
#include "host/session/host_calls.h"

namespace qpwtest {

struct GraphDrawing {
  qpwhost::GraphInfo info;
  qpwhost::Drawing drawing;
};

// Reads the notebook at `path` through the library linked in (file id 1420);
// `observer` sees every routine call. Fails the test when the reading is not
// complete.
std::vector<GraphDrawing> ReadGraphDrawings(
    const std::string &path, const std::function<void(const qpwhost::HostCall &)> &observer = {});

}  // namespace qpwtest
