// The one-line messages of what went wrong in a session, shared by every
// front end.
#pragma once

#include <cstdint>
#include <string>

#include "host/session/session.h"

namespace qpwhost {

// The message for a PxStreamOpen result other than 0.
std::string OpenStatusText(int16_t status, uint32_t fileId);

// Why the library refused the notebook or could not go on, or "" when it
// did not: the state block or reader could not be allocated, the open
// refused, a routine saw foreign user values, the library stopped sending
// breaks or read on past what the file can hold.
std::string RefusalProblem(const SessionResult &result, uint32_t fileId);

// The first section whose set-up failed, as a message, or "" when none did.
std::string SectionProblem(const SessionResult &result);

}  // namespace qpwhost
