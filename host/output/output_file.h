// A file written whole or not at all: its bytes go to a temporary file
// beside the destination, which is renamed into place once every write and
// the close succeeded; a failure, a discard or a signal (removal.h) leaves
// whatever stood at the destination as it was. Nothing is created before the
// first byte is written (or Reserve is called). A destination that is a
// device or a pipe is written as it stands.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "host/output/removal.h"
#include "host/output/stream_failure.h"

namespace qpwhost {

class OutputFolder;
class OutputFile;

// The buffer of an output: writes to its descriptor, which an output file
// opens at the first byte, and keeps the errno of the first failure, after
// which it takes no more.
class FdOutputBuffer : public ExplainedBuffer {
 public:
  // For `file`, or (nullptr) for a descriptor given by Attach.
  explicit FdOutputBuffer(OutputFile *file);
  void Attach(int fd) { fd_ = fd; }
  // Writes what is buffered; false on a failure.
  bool Drain();
  int error() const { return error_; }
  // The file's failure, or "standard output: cannot be written: CAUSE".
  std::string WriteFailure() const override;
  void SetError(int error) {
    if (error_ == 0) {
      error_ = error;
    }
  }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char *s, std::streamsize n) override;
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool WriteAll(const char *p, size_t n);
  bool Ready();

  OutputFile *file_;
  std::unique_ptr<char[]> space_;
  int fd_ = -1;
  int error_ = 0;
};

class OutputFile {
 public:
  // A file at `path`, renamed into place at Commit.
  explicit OutputFile(std::string path);
  // A file `name` of a folder being built (output_folder.h): written in it
  // under its own name, kept when the folder is committed.
  OutputFile(OutputFolder *folder, const std::string &name);
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // The bytes of the file; a failure shows at Commit (and in Failure).
  std::ostream &stream() { return stream_; }

  // The file as a library writes it by name: the temporary file made, empty,
  // and its path, which the library may truncate and write; "" on a failure.
  std::string Reserve();

  // Flushes, closes and renames the file into place: "" when it is there,
  // else "PATH: cannot be written: CAUSE" and nothing changed at PATH.
  std::string Commit();

  // Removes what was written; the destination stays as it was.
  void Discard();

  // The destination.
  const std::string &path() const { return path_; }

  // "" while every write succeeded, else as Commit says.
  std::string Failure() const;

  // Creates the file to write (done by the first write); false on a failure.
  bool Open();

 private:
  std::string Cause(int error) const;

  std::string path_;         // the destination, as given
  std::string destination_;  // the file renamed onto: what a symbolic link names
  std::string written_;      // where the bytes go: a temporary beside it, or in its folder
  OutputFolder *folder_ = nullptr;
  int fd_ = -1;
  bool opened_ = false;
  bool reserved_ = false;
  bool inPlace_ = false;  // a device or a pipe, written as it is
  bool done_ = false;
  RemovalId removal_ = 0;
  FdOutputBuffer buffer_;
  std::ostream stream_;
};

// "PATH: cannot be written: CAUSE", the path with its control characters
// escaped.
std::string WriteFailure(const std::string &path, const std::string &cause);

// The mode a new file gets: 0666 less the process's umask; a folder: 0777 less it.
unsigned NewFileMode();
unsigned NewFolderMode();

}  // namespace qpwhost
