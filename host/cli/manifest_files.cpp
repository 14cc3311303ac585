/*
 * Reads back from disk what a run used and wrote, to give the manifest its sizes and digests, and
 * writes the manifest itself. AddFolderOutputs walks a folder and hands each regular file to
 * AddFileOutput, so both must run after the outputs are in place. A failed digest is not reported:
 * the input keeps an empty one, the output is left out.
 */
#include "host/cli/manifest_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "host/cli/sha256.h"
#include "host/output/output_file.h"

namespace qpwhost {

void DigestInput(const std::string &path, ManifestEntry *e) {
  std::string error;
  if (!Sha256OfFile(path, &e->sha256, &e->size, &error)) {
    e->sha256.clear();
    // The size may still be known when the content cannot be read; 0 when stat fails too.
    struct stat info {};
    e->size = stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  }
}

void AddFileOutput(const std::string &path, std::vector<ManifestOutput> *outputs) {
  ManifestOutput out;
  out.path = path;
  std::string error;
  if (Sha256OfFile(path, &out.sha256, &out.size, &error)) {
    outputs->push_back(out);
  }
}

void AddFolderOutputs(const std::string &folder, std::vector<ManifestOutput> *outputs) {
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> names;
  while (const dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name.find(".qpwview-") == std::string::npos) {
      names.push_back(name);
    }
  }
  // Closed before the descent, so nested folders do not each hold a handle open.
  closedir(dir);
  // readdir promises no order; sorting the names keeps the listing the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    struct stat info {};
    const std::string path = folder + "/" + name;
    // lstat does not follow links, so a link is left out and one to a parent cannot make the walk
    // endless.
    if (lstat(path.c_str(), &info) != 0) {
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      AddFolderOutputs(path, outputs);
    } else if (S_ISREG(info.st_mode)) {
      AddFileOutput(path, outputs);
    }
  }
}

std::string WriteManifest(const std::string &path,
                          const std::vector<const ManifestEntry *> &entries,
                          const ManifestTotals &totals) {
  OutputFile file(path);
  for (const ManifestEntry *entry : entries) {
    file.stream() << ManifestLine(*entry);
  }
  file.stream() << TotalsLine(totals);
  return file.Commit();
}

}  // namespace qpwhost
