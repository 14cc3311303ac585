/*
 * Turns the arguments into one flat list of inputs and a list of what was passed over. WalkInputs
 * takes each argument in turn and starts WalkFolder for a folder; WalkFolder reads and sorts one
 * folder and hands its entries to WalkEntry, which records a file or calls WalkFolder again. They
 * share one Walk through Walker, and one stack of folder identities that reveals link loops. A
 * path that fails becomes an input with its problem text, so the walk goes on with the rest.
 */
#include "host/cli/tree_walk.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace qpwhost {

namespace {

// An empty list matches nothing, so callers test an empty include list themselves. With flags 0 a
// * also matches a leading dot.
bool Matches(const std::vector<std::string> &globs, const std::string &name) {
  for (const std::string &glob : globs) {
    if (fnmatch(glob.c_str(), name.c_str(), 0) == 0) {
      return true;
    }
  }
  return false;
}

std::string Join(const std::string &folder, const std::string &name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string BaseName(const std::string &path) {
  std::string name = path;
  // "dir/book/" gives "book". A lone "/" keeps its one character here and ends as an empty name.
  while (name.size() > 1 && name.back() == '/') {
    name.pop_back();
  }
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The folders being walked, outermost first: a folder met again below itself
// is a loop.
using Ancestors = std::vector<std::pair<dev_t, ino_t>>;

struct Walker {
  const WalkOptions &options;
  Walk *walk;
};

void WalkFolder(const std::string &path, const std::string &relative, Ancestors *ancestors,
                const Walker &w);

// A folder's entry: its name, and its kind as the folder gives it.
struct Entry {
  std::string name;
  // Some file systems give no kind; DT_UNKNOWN then sends the entry on to lstat.
  unsigned char type = DT_UNKNOWN;
  bool operator<(const Entry &o) const { return name < o.name; }
};

// One entry of a folder, its kind as lstat gives it (a regular file as the
// folder gives it: asking again would cost a call a file).
void WalkEntry(const std::string &path, const std::string &relative, const Entry &entry,
               Ancestors *ancestors, const Walker &w) {
  const std::string &name = entry.name;
  // Tested before anything else, so an excluded folder is not opened and nothing below it is seen.
  if (Matches(w.options.exclude, name)) {
    return;
  }
  if (entry.type == DT_REG) {
    if (w.options.include.empty() || Matches(w.options.include, name)) {
      w.walk->inputs.push_back({path, relative, true, ""});
    }
    return;
  }
  struct stat info {};
  // The entry may be gone since the folder was read. It is listed with its problem whatever the
  // include globs say.
  if (lstat(path.c_str(), &info) != 0) {
    w.walk->inputs.push_back({path, relative, true, std::strerror(errno)});
    return;
  }
  if (S_ISLNK(info.st_mode)) {
    if (!w.options.follow) {
      w.walk->passed.push_back(path + ": a symbolic link, not followed (-L follows links)");
      return;
    }
    // Overwrites info with the link's target, so the tests below judge the target while the globs
    // still see the link's name.
    if (stat(path.c_str(), &info) != 0) {
      w.walk->passed.push_back(path + ": a symbolic link to nothing (" + std::strerror(errno) +
                               ")");
      return;
    }
  }
  if (S_ISDIR(info.st_mode)) {
    const auto id = std::make_pair(info.st_dev, info.st_ino);
    // Only the folders above are compared: one reached through two links side by side is walked
    // twice.
    if (std::find(ancestors->begin(), ancestors->end(), id) != ancestors->end()) {
      w.walk->passed.push_back(path + ": a folder inside itself (a link loop), not walked again");
      return;
    }
    // Pushed for the time of the walk below and popped after it, so the stack holds just the chain
    // down to the current folder.
    ancestors->push_back(id);
    WalkFolder(path, relative, ancestors, w);
    ancestors->pop_back();
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    w.walk->passed.push_back(path + ": not a regular file (a device, pipe or socket)");
    return;
  }
  if (w.options.include.empty() || Matches(w.options.include, name)) {
    w.walk->inputs.push_back({path, relative, true, ""});
  }
}

void WalkFolder(const std::string &path, const std::string &relative, Ancestors *ancestors,
                const Walker &w) {
  DIR *dir = opendir(path.c_str());
  if (dir == nullptr) {
    w.walk->inputs.push_back(
        {path, relative, true, std::string("the folder cannot be read: ") + std::strerror(errno)});
    return;
  }
  std::vector<Entry> entries;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it is
  // cleared first.
  errno = 0;
  while (const dirent *entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      entries.push_back({entry->d_name, entry->d_type});
    }
  }
  // Kept before closedir, which may change errno.
  const int error = errno;
  closedir(dir);
  if (error != 0) {
    w.walk->inputs.push_back(
        {path, relative, true, std::string("the folder cannot be read: ") + std::strerror(error)});
    return;
  }
  // readdir promises no order; sorting makes runs repeatable.
  std::sort(entries.begin(), entries.end());
  for (const Entry &entry : entries) {
    WalkEntry(Join(path, entry.name), relative.empty() ? entry.name : relative + "/" + entry.name,
              entry, ancestors, w);
  }
}

}  // namespace

Walk WalkInputs(const std::vector<std::string> &arguments, const WalkOptions &options) {
  Walk walk;
  const Walker w{options, &walk};
  for (const std::string &argument : arguments) {
    if (argument == "-") {
      walk.inputs.push_back({argument, "stdin", false, ""});
      continue;
    }
    struct stat info {};
    // A folder named on the command line is walked, a link to one too;
    // without -r it is read as a file, which it is not.
    if (options.recursive && stat(argument.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      // Starting with the named folder's own identity catches a link below that leads back to it.
      Ancestors ancestors{{info.st_dev, info.st_ino}};
      WalkFolder(argument, "", &ancestors, w);
      continue;
    }
    // A path that does not exist lands here too, with no problem noted yet.
    walk.inputs.push_back({argument, BaseName(argument), false, ""});
  }
  return walk;
}

}  // namespace qpwhost
