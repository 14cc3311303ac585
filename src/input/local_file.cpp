#include "input/local_file.h"

#include "core/platform_memory.h"

namespace qpw {

LocalFile *LocalFileOpen(HostFile *hostFile) {
  auto *file = static_cast<LocalFile *>(PlatformAlloc(sizeof(LocalFile)));
  if (file == nullptr) {
    return nullptr;
  }
  file->hostFile = hostFile;
  file->bufferPos = 0;
  file->bytesHeld = 0;
  file->bytesLeft = 0;
  file->readPtr = file->buffer;
  return file;
}

HostFile *LocalFileClose(LocalFile *file) {
  HostFile *hostFile = file->hostFile;
  PlatformFree(file);
  return hostFile;
}

uint16_t LocalFill(LocalFile *file) {
  HostFile *host = file->hostFile;
  file->bufferPos += file->bytesHeld;
  // The host's own position may have moved since the last fill; the results of
  // this tell and seek are not checked: a failed read below ends the file.
  uint32_t hostPos = 0;
  if (host->tell(host, &hostPos) != 0 || hostPos != file->bufferPos) {
    host->seek(host, kSeekSet, static_cast<int32_t>(file->bufferPos));
  }
  uint32_t got = 0;
  if (host->read(host, file->buffer, kLocalBufferSize, &got) != 0) {
    got = 0;
  }
  // A host that claims more than it was asked for is not believed beyond the buffer.
  file->bytesHeld = got > kLocalBufferSize ? kLocalBufferSize : got;
  if (file->bytesHeld == 0) {
    return kEndOfFile;
  }
  file->bytesLeft = static_cast<int32_t>(file->bytesHeld) - 1;
  file->readPtr = file->buffer + 1;
  return file->buffer[0];
}

int16_t LocalSeek(LocalFile *file, int32_t offset, uint16_t mode) {
  HostFile *host = file->hostFile;
  uint32_t target = static_cast<uint32_t>(offset);
  if (mode == kSeekCurrent) {
    target += LocalTell(file);
  } else if (mode == kSeekEnd) {
    uint32_t end = 0;
    if (host->seek(host, kSeekEnd, offset) != 0 || host->tell(host, &end) != 0) {
      return -1;
    }
    target = end;
  }
  if (target >= file->bufferPos && target - file->bufferPos < file->bytesHeld) {
    const uint32_t inBuffer = target - file->bufferPos;
    file->bytesLeft = static_cast<int32_t>(file->bytesHeld - inBuffer);
    file->readPtr = file->buffer + inBuffer;
    return 0;
  }
  file->bytesLeft = 0;
  file->bytesHeld = 0;
  file->bufferPos = target;
  return host->seek(host, kSeekSet, static_cast<int32_t>(target)) != 0 ? -1 : 0;
}

}  // namespace qpw
