#include "host/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/output/output_folder.h"
#include "host/show/shown_name.h"

namespace qpwhost {

namespace {

// Whether a path is one of the device folder's names (/dev/stdout, /dev/fd/3,
// /dev/full), which are written as they stand and never made; the shared
// memory folder under it (/dev/shm) holds ordinary files.
bool NamesADescriptorOrDevice(const std::string &path) {
  return path.rfind("/dev/", 0) == 0 && path.rfind("/dev/shm/", 0) != 0;
}

constexpr size_t kBufferBytes = 1 << 16;

// Read at start-up, while the program has one thread: umask can only be read
// by setting it.
const mode_t kUmask = [] {
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}();

std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file `path` names through its symbolic links, which need not exist
// yet: a link to a file still to be made names that file, not itself.
std::string LinkedFile(const std::string &path) {
  std::string at = path;
  for (int links = 0; links < 40; ++links) {
    if (char *real = realpath(at.c_str(), nullptr); real != nullptr) {
      at = real;
      std::free(real);
      return at;
    }
    std::vector<char> target(4096);
    const ssize_t length = readlink(at.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
      return at;  // no link: the file is made there
    }
    const std::string next(target.data(), static_cast<size_t>(length));
    at = next[0] == '/' ? next : FolderOf(at) + "/" + next;
  }
  return at;
}

}  // namespace

unsigned NewFileMode() {
  return 0666u & ~static_cast<unsigned>(kUmask);
}

unsigned NewFolderMode() {
  return 0777u & ~static_cast<unsigned>(kUmask);
}

std::string WriteFailure(const std::string &path, const std::string &cause) {
  return ShownName(path) + ": cannot be written: " + cause;
}

FdOutputBuffer::FdOutputBuffer(OutputFile *file) : file_(file), space_(new char[kBufferBytes]) {
  setp(space_.get(), space_.get() + kBufferBytes);
}

std::string FdOutputBuffer::WriteFailure() const {
  if (error_ == 0) {
    return {};
  }
  return file_ != nullptr
             ? file_->Failure()
             : std::string("standard output: cannot be written: ") + std::strerror(error_);
}

bool FdOutputBuffer::Ready() {
  if (error_ == 0 && fd_ < 0 && (file_ == nullptr || !file_->Open())) {
    SetError(EBADF);
  }
  return error_ == 0;
}

bool FdOutputBuffer::WriteAll(const char *p, size_t n) {
  while (n > 0) {
    const ssize_t done = write(fd_, p, n);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      SetError(done < 0 ? errno : EIO);
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

bool FdOutputBuffer::Drain() {
  const size_t held = static_cast<size_t>(pptr() - pbase());
  setp(space_.get(), space_.get() + kBufferBytes);
  if (held == 0) {
    return error_ == 0;
  }
  return Ready() && WriteAll(space_.get(), held);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!Drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FdOutputBuffer::xsputn(const char *s, std::streamsize n) {
  const size_t count = static_cast<size_t>(n);
  if (count == 0) {
    return 0;  // before the first byte the buffer has no space to copy into
  }
  if (count <= static_cast<size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, count);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!Drain()) {
    return 0;
  }
  if (count < kBufferBytes) {
    std::memcpy(pptr(), s, count);
    pbump(static_cast<int>(n));
    return n;
  }
  return Ready() && WriteAll(s, count) ? n : 0;
}

OutputFile::OutputFile(std::string path)
    : path_(std::move(path)), destination_(path_), buffer_(this), stream_(&buffer_) {}

OutputFile::OutputFile(OutputFolder *folder, const std::string &name)
    : path_(folder->path() + "/" + name), folder_(folder), buffer_(this), stream_(&buffer_) {}

OutputFile::~OutputFile() {
  Discard();
}

bool OutputFile::Open() {
  if (opened_) {
    return fd_ >= 0;
  }
  opened_ = true;
  if (folder_ != nullptr) {
    if (std::string failure = folder_->Begin(); !failure.empty()) {
      buffer_.SetError(folder_->error());
      return false;
    }
    written_ = folder_->building() + "/" + BaseOf(path_);
    fd_ = open(written_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
               static_cast<mode_t>(NewFileMode()));
  } else if (struct stat info{}; NamesADescriptorOrDevice(path_) ||
                                 (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))) {
    // A device or a pipe (/dev/full), or a descriptor the program was given
    // (/dev/stdout, whatever it is), is written as it stands.
    inPlace_ = true;
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ >= 0) {
      buffer_.Attach(fd_);
      return true;
    }
  } else {
    // Beside the file a symbolic link names, which stays a link.
    destination_ = LinkedFile(path_);
    written_ = FolderOf(destination_) + "/." + BaseOf(destination_) + ".qpwview-XXXXXX";
    fd_ = mkostemp(written_.data(), O_CLOEXEC);
    if (fd_ >= 0 && fchmod(fd_, static_cast<mode_t>(NewFileMode())) != 0) {
      buffer_.SetError(errno);
    }
  }
  if (fd_ < 0) {
    buffer_.SetError(errno);
    written_.clear();
    return false;
  }
  removal_ = RegisterRemoval(written_, false);
  buffer_.Attach(fd_);
  return true;
}

std::string OutputFile::Reserve() {
  if (!Open()) {
    return {};
  }
  reserved_ = true;
  return written_;
}

std::string OutputFile::Cause(int error) const {
  return WriteFailure(path_, std::strerror(error));
}

std::string OutputFile::Failure() const {
  return buffer_.error() != 0 ? Cause(buffer_.error()) : std::string();
}

std::string OutputFile::Commit() {
  if (done_) {
    return Failure();
  }
  if (!Open() || !buffer_.Drain()) {
    const std::string failure = Failure();
    Discard();
    return failure;
  }
  if (reserved_ && FileSizeLimitReached()) {
    buffer_.SetError(EFBIG);
  }
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    buffer_.SetError(errno);
  }
  if (buffer_.error() == 0 && folder_ == nullptr && !inPlace_ &&
      rename(written_.c_str(), destination_.c_str()) != 0) {
    buffer_.SetError(errno);
  }
  if (buffer_.error() != 0) {
    const std::string failure = Failure();
    Discard();
    return failure;
  }
  done_ = true;
  if (folder_ != nullptr) {
    folder_->Keep(removal_);  // removed with the folder until it is committed
  } else {
    UnregisterRemoval(removal_);
  }
  removal_ = 0;
  return {};
}

void OutputFile::Discard() {
  if (done_) {
    return;
  }
  done_ = true;
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!written_.empty()) {
    unlink(written_.c_str());
  }
  UnregisterRemoval(removal_);
  removal_ = 0;
  if (buffer_.error() == 0) {
    buffer_.SetError(ECANCELED);
  }
}

}  // namespace qpwhost
