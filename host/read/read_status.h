// How a front end's reading of a notebook ended, as one status.
#pragma once

namespace qpwhost {

enum class ReadStatus {
  kComplete,            // read whole
  kIncomplete,          // the notebook ends early; the output holds what could be read
  kRefused,             // the library refused the notebook or could not go on
  kNotANotebook,        // empty, no notebook, a compound-document container
  kUnsupportedVersion,  // a notebook of a version the library does not read
  kUnreadable,          // missing, a directory, not a regular file, a failed read
  kStopped,             // stopped at the limit on cells the front end asked for
  kOutOfMemory,         // the library ran out of memory while reading
  kOutputFailed         // a writer could not write its output
};

// The status as manifests and logs name it: "complete", "not_a_notebook".
const char *StatusName(ReadStatus status);

}  // namespace qpwhost
