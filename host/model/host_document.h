// Turning the library's routine calls into a document, and telling whether a
// session's reading is complete enough to be shown.
#pragma once

#include <cstdint>
#include <string>

#include "host/model/document.h"
#include "host/session/host_calls.h"
#include "host/session/session.h"

namespace qpwhost {

// Applies one routine call to the document being built.
void ApplyHostCall(const HostCall &call, DocumentBuilder *b);

// The message for a PxStreamOpen result other than 0.
std::string OpenStatusText(int16_t status, uint32_t fileId);

// Why the reading of a session cannot be shown as complete, or "" when it
// can: the open refused, a section could not be set up, the library stopped
// sending breaks, or a routine saw foreign user values.
std::string SessionProblem(const SessionResult &result, uint32_t fileId);

}  // namespace qpwhost
