// The files behind a manifest: the digests of an input and of what was
// written for it, and the manifest written whole.
#pragma once

#include <string>
#include <vector>

#include "host/cli/manifest.h"

namespace qpwhost {

// The size and digest of the input at `path` in the entry (the digest "" when
// it cannot be read).
void DigestInput(const std::string &path, ManifestEntry *entry);

// Every regular file below `folder`, in the byte order of its path, with its
// size and digest, added to `outputs` (a folder that is not there adds none).
// The temporary files of a run still writing (.NAME.qpwview-XXXXXX) are left out.
void AddFolderOutputs(const std::string &folder, std::vector<ManifestOutput> *outputs);

// The file at `path`, with its size and digest, when it is there.
void AddFileOutput(const std::string &path, std::vector<ManifestOutput> *outputs);

// Writes the manifest to `path` whole or not at all: the entries' lines in
// their order, then the totals; "" or the failure.
std::string WriteManifest(const std::string &path,
                          const std::vector<const ManifestEntry *> &entries,
                          const ManifestTotals &totals);

}  // namespace qpwhost
