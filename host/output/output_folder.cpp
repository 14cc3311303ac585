/*
 * Builds a set of output files in a hidden folder next to the destination and puts it in place
 * only when all is written. Begin checks that the destination may be replaced and makes the hidden
 * folder, Keep collects the removal ids of files written there, and Commit renames it into place.
 * Discard, which the destructor also calls, undoes an uncommitted build. Failures travel as text,
 * with an empty string for success, and failure_ holds the answer that later calls repeat.
 */
#include "host/output/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/output/output_file.h"
#include "host/show/shown_name.h"

namespace qpwhost {

namespace {

// The last slash before the final name decides, so trailing slashes do not count: "a/b/" gives
// "a", "/x" gives "/", and "x" or a path of slashes alone gives ".".
std::string FolderOf(const std::string &path) {
  const size_t slash = path.find_last_not_of('/') == std::string::npos
                           ? std::string::npos
                           : path.rfind('/', path.find_last_not_of('/'));
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Digits(const std::string &s, size_t from, size_t to) {
  if (from >= to) {
    return false;
  }
  for (size_t i = from; i < to; ++i) {
    if (s[i] < '0' || s[i] > '9') {
      return false;
    }
  }
  return true;
}

// "prefix" + digits + "suffix".
bool Numbered(const std::string &name, const char *prefix, const char *suffix) {
  const size_t p = std::strlen(prefix);
  const size_t s = std::strlen(suffix);
  // The size test comes first, so prefix and suffix cannot overlap and at least one digit lies
  // between them. "sheet-01.csv" has 12 characters, 6 of prefix and 4 of suffix, which leaves
  // positions 6 and 7 for Digits; "sheet-.csv" has only 10 and fails.
  return name.size() > p + s && name.compare(0, p, prefix) == 0 &&
         name.compare(name.size() - s, s, suffix) == 0 && Digits(name, p, name.size() - s);
}

// The entries of a folder: false with errno set when it cannot be read.
struct Entry {
  std::string name;
  bool folder = false;
};
bool ListFolder(const std::string &path, std::vector<Entry> *entries) {
  DIR *dir = opendir(path.c_str());
  if (dir == nullptr) {
    return false;
  }
  // readdir returns null both at the end and on an error, and only an error changes errno, so it
  // is cleared before the loop.
  errno = 0;
  while (dirent *d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat info {};
    // Links are not followed: a link to a folder counts as a file, so its name must be
    // replaceable, and Commit unlinks the link without touching its target.
    const bool folder =
        fstatat(dirfd(dir), d->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    entries->push_back({name, folder});
  }
  // closedir may change errno, so the value from the reading is put back for the caller's message.
  const int error = errno;
  closedir(dir);
  errno = error;
  return error == 0;
}

// A new folder beside `path`, named after it: its path, or "" with errno.
std::string MakeFolderBeside(const std::string &path) {
  // For "out/book" the template is "out/.book.qpwview-XXXXXX", whose last six characters mkdtemp
  // fills in place. Sharing the parent keeps the later renames within one directory.
  std::string name = FolderOf(path) + "/." + BaseOf(path) + ".qpwview-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) {
    return {};
  }
  // mkdtemp makes the folder for its owner alone, and this folder becomes the final one, so it
  // gets the mode of an ordinary new folder.
  chmod(name.c_str(), static_cast<mode_t>(NewFolderMode()));
  return name;
}

}  // namespace

bool ConversionFileName(const std::string &name) {
  return name == "sections.csv" || Numbered(name, "sheet-", ".csv") ||
         Numbered(name, "graph-", ".svg") || Numbered(name, "graph-", ".png") ||
         (name.size() > 1 && name[0] == '.' && name.find(".qpwview-") != std::string::npos);
}

std::string CheckReplaceable(const std::string &path, ReplaceableName replaceable, bool *exists) {
  struct stat info {};
  // lstat looks at the name itself, so a link at the path is refused as not a folder even when it
  // leads to one.
  const bool found = lstat(path.c_str(), &info) == 0;
  if (exists != nullptr) {
    *exists = found;
  }
  if (!found) {
    return errno == ENOENT ? std::string() : WriteFailure(path, std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    return ShownName(path) + ": not a folder";
  }
  std::vector<Entry> entries;
  if (!ListFolder(path, &entries)) {
    return WriteFailure(path, std::strerror(errno));
  }
  for (const Entry &e : entries) {
    if (!e.folder && !replaceable(e.name)) {
      return ShownName(path) + ": holds " + ShownName(e.name) +
             ", which no conversion wrote; the folder is not replaced (give a new or empty one)";
    }
  }
  return {};
}

std::string MakeFolders(const std::string &path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) == 0) {
    return path.empty() || S_ISDIR(info.st_mode) ? std::string()
                                                 : ShownName(path) + ": not a folder";
  }
  const std::string parent = FolderOf(path);
  if (parent != path && parent != "." && parent != "/") {
    if (std::string failure = MakeFolders(parent); !failure.empty()) {
      return failure;
    }
  }
  // EEXIST is no failure, since another process may make the same folder after the stat above.
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    return ShownName(path) + ": cannot create the folder: " + std::strerror(errno);
  }
  return {};
}

OutputFolder::OutputFolder(std::string path, ReplaceableName replaceable)
    : path_(std::move(path)), replaceable_(replaceable) {
  // Names are later joined as path_ + "/" + name, and a trailing slash would make lstat follow a
  // link. A lone "/" stays.
  while (path_.size() > 1 && path_.back() == '/') {
    path_.pop_back();
  }
}

OutputFolder::~OutputFolder() {
  Discard();
}

std::string OutputFolder::Begin() {
  if (begun_) {
    return failure_;
  }
  begun_ = true;
  if (failure_ = CheckReplaceable(path_, replaceable_); !failure_.empty()) {
    // Any refusal by the check is given as EEXIST, whatever its cause; the text tells the details.
    error_ = EEXIST;
    return failure_;
  }
  if (failure_ = MakeFolders(FolderOf(path_)); !failure_.empty()) {
    error_ = errno;
    return failure_;
  }
  building_ = MakeFolderBeside(path_);
  if (building_.empty()) {
    error_ = errno;
    failure_ = WriteFailure(path_, std::strerror(errno));
    return failure_;
  }
  removal_ = RegisterRemoval(building_, true);
  return {};
}

void OutputFolder::Keep(RemovalId file) {
  // The ids stay registered until Commit or Discard, so that a signal unlinks the files first and
  // rmdir then finds the folder empty.
  files_.push_back(file);
}

std::string OutputFolder::Commit() {
  if (done_) {
    return failure_;
  }
  // A run that wrote no file has not begun yet; beginning here lets it still produce an empty
  // folder.
  if (std::string failure = Begin(); !failure.empty()) {
    Discard();
    return failure;
  }
  bool earlier = false;  // a folder is there to be replaced
  // Checked again because files may have come into the folder since Begin, and the steps below
  // delete its files.
  if (failure_ = CheckReplaceable(path_, replaceable_, &earlier); !failure_.empty()) {
    Discard();
    return failure_;
  }
  // Swapped, the earlier folder is where the new one was built.
  bool swapped = false;
#ifdef RENAME_EXCHANGE  // a C library without it (the page's) moves the earlier folder aside
  if (earlier) {
    swapped = renameat2(AT_FDCWD, building_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0;
    // EINVAL and ENOSYS mean that the file system or the kernel has no exchange, so the two
    // renames below are tried; another error is final.
    if (!swapped && errno != EINVAL && errno != ENOSYS) {
      failure_ = WriteFailure(path_, std::strerror(errno));
      Discard();
      return failure_;
    }
  }
#endif
  // Without an exchange: the earlier folder moved aside, then the new one in
  // its place, the earlier one back if that fails.
  std::string earlierNow = building_;
  if (!swapped) {
    if (earlier) {
      // rename may replace an empty folder, so a fresh one reserves a unique name for the earlier
      // folder. Until the second rename succeeds, nothing is at path_.
      earlierNow = MakeFolderBeside(path_);
      if (earlierNow.empty() || rename(path_.c_str(), earlierNow.c_str()) != 0) {
        failure_ = WriteFailure(path_, std::strerror(errno));
        if (!earlierNow.empty()) {
          rmdir(earlierNow.c_str());
        }
        Discard();
        return failure_;
      }
    }
    if (rename(building_.c_str(), path_.c_str()) != 0) {
      failure_ = WriteFailure(path_, std::strerror(errno));
      if (earlier) {
        rename(earlierNow.c_str(), path_.c_str());
      }
      Discard();
      return failure_;
    }
  }
  if (earlier) {
    // The earlier folder's subfolders are carried over, its files go.
    std::vector<Entry> entries;
    ListFolder(earlierNow, &entries);
    for (const Entry &e : entries) {
      const std::string from = earlierNow + "/" + e.name;
      if (e.folder) {
        rename(from.c_str(), (path_ + "/" + e.name).c_str());
      } else {
        unlink(from.c_str());
      }
    }
    // rmdir takes only an empty folder, so a subfolder that could not be moved stays here with its
    // contents.
    rmdir(earlierNow.c_str());
  }
  for (RemovalId id : files_) {
    UnregisterRemoval(id);
  }
  files_.clear();
  UnregisterRemoval(removal_);
  removal_ = 0;
  // From here Discard does nothing, so the destructor leaves the committed folder alone.
  done_ = true;
  return {};
}

void OutputFolder::Discard() {
  if (done_) {
    return;
  }
  done_ = true;
  if (!building_.empty()) {
    std::vector<Entry> entries;
    ListFolder(building_, &entries);
    for (const Entry &e : entries) {
      unlink((building_ + "/" + e.name).c_str());
    }
    rmdir(building_.c_str());
  }
  for (RemovalId id : files_) {
    UnregisterRemoval(id);
  }
  files_.clear();
  UnregisterRemoval(removal_);
  removal_ = 0;
  // A cause set before the call is kept; otherwise a later Commit returns this text instead of
  // success.
  if (failure_.empty()) {
    failure_ = ShownName(path_) + ": not written";
  }
}

}  // namespace qpwhost
