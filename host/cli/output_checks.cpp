/*
 * Finds outputs that would destroy an input or one another, and returns the cause as text, empty
 * where there is none. Paths are compared by name and, for files that are there, by device and
 * inode, so two spellings or links to one file are seen as the same. CheckDestinations first
 * collects the inputs, then the ids of the outputs, then holds each output against the inputs and
 * the outputs before it. A folder output is replaced as a whole, so notebooks or other outputs
 * inside it count as conflicts too.
 */
#include "host/cli/output_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "host/show/shown_name.h"

namespace qpwhost {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The file's device and inode; false when it is not there.
bool IdOf(const std::string &path, FileId *id) {
  // stat follows links, so a link and the file it points to get the same id.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return false;
  }
  *id = {info.st_dev, info.st_ino};
  return true;
}

// Works on the text alone: "in/a" gives "in", "/a" gives "/", and a bare "a" gives ".", the
// current folder.
std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string Named(const Destination &d) {
  return d.option + " " + ShownName(d.path);
}

// The inputs by file and by the folder they are in (each folder asked once).
void InputIds(const std::vector<std::string> &inputs, std::map<FileId, const std::string *> *files,
              std::map<FileId, const std::string *> *holders) {
  // A thousand notebooks in one folder cost one stat of it: insert tells whether the name is new.
  // emplace keeps the first notebook for each id, and that is the one a message names.
  std::set<std::string> asked;  // the folders
  for (const std::string &input : inputs) {
    FileId id;
    if (input == "-") {
      continue;
    }
    if (IdOf(input, &id)) {
      files->emplace(id, &input);
    }
    if (const std::string folder = FolderOf(input);
        asked.insert(folder).second && IdOf(folder, &id)) {
      holders->emplace(id, &input);
    }
  }
}

}  // namespace

// lstat looks at the link itself, so a link that points nowhere is not absent. Nor is a path that
// cannot be looked at for another reason, such as a folder without access.
bool Absent(const std::string &path) {
  struct stat info {};
  return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::string CheckDestinations(const std::vector<Destination> &outputs,
                              const std::vector<std::string> &inputs) {
  // The inputs by name, by file and by the folder they are in (asked only
  // where an output is there to be one of them); the folders replaced.
  std::map<std::string, const std::string *> names;
  for (const std::string &input : inputs) {
    if (input != "-") {
      names.emplace(input, &input);
    }
  }
  std::map<FileId, const std::string *> files;
  std::map<FileId, const std::string *> holders;
  // Where no output is there yet, none can share an inode with an input, and the stat calls for
  // all the inputs are saved.
  if (std::any_of(outputs.begin(), outputs.end(), [](const Destination &d) { return !d.absent; })) {
    InputIds(inputs, &files, &holders);
  }
  // Both run parallel to outputs. The id of an output that is not there means nothing, so each
  // lookup by id below must be paired with its exists test.
  std::vector<FileId> ids(outputs.size());
  std::vector<char> there(outputs.size());
  // Filled for all the outputs before any is judged, so a file listed ahead of the folder that
  // would swallow it is still caught.
  std::map<FileId, const Destination *> folders;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Destination &out = outputs[i];
    there[i] = !out.absent && IdOf(out.path, &ids[i]);
    if (out.folder && there[i]) {
      folders.emplace(ids[i], &out);
    }
  }
  std::map<FileId, const Destination *> written;
  std::map<std::string, const Destination *> writtenNames;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Destination &out = outputs[i];
    const FileId id = ids[i];
    const bool exists = there[i] != 0;
    if (out.folder) {
      if (auto held = holders.find(id); exists && held != holders.end()) {
        return Named(out) + " holds the notebook " + ShownName(*held->second) +
               ", and the folder is replaced as a whole; give another folder";
      }
      continue;
    }
    // The name counts even where the file is not there; the id counts only if it is.
    auto same = files.find(id);
    auto named = names.find(out.path);
    if ((exists && same != files.end()) || named != names.end()) {
      const std::string &input = named != names.end() ? *named->second : *same->second;
      return Named(out) + " is the notebook " + ShownName(input) +
             ", which it would replace; give another file";
    }
    auto other = writtenNames.find(out.path);
    if (other == writtenNames.end() && exists) {
      // A second name for a file already listed, such as a link to it, is found by id. The path of
      // that earlier output then leads back to its entry in writtenNames, which holds every path
      // that written refers to.
      auto found = written.find(id);
      other = found != written.end() ? writtenNames.find(found->second->path) : other;
    }
    if (other != writtenNames.end()) {
      return Named(*other->second) + " and " + Named(out) + " name the same file";
    }
    writtenNames.emplace(out.path, &out);
    if (exists) {
      written.emplace(id, &out);
    }
    // A file written into a folder that is then replaced would be lost.
    if (FileId in; !folders.empty() && IdOf(FolderOf(out.path), &in)) {
      if (auto folder = folders.find(in); folder != folders.end()) {
        return Named(out) + " lies in " + Named(*folder->second) + ", which is replaced as a whole";
      }
    }
  }
  return {};
}

std::string CheckFolderOf(const std::string &path) {
  struct stat info {};
  if (stat(FolderOf(path).c_str(), &info) != 0) {
    return ShownName(path) + ": cannot be written: " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    // stat has succeeded here and set no errno, so the reason is supplied by hand.
    return ShownName(path) + ": cannot be written: " + std::strerror(ENOTDIR);
  }
  return {};
}

}  // namespace qpwhost
