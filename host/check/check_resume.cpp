#include "host/check/check_resume.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "host/file/fd_file.h"
#include "host/session/problems.h"
#include "host/session/session.h"
#include "host/write/trace.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// Clears the bytes of a call's record (r, of `size` bytes) that the library
// does not define.
void ClearUndefined(const HostCall &call, uint8_t *r, size_t size) {
  auto clear = [r, size](size_t offset, size_t count) {
    for (size_t i = offset; i < offset + count && i < size; ++i) {
      r[i] = 0;
    }
  };
  if (call.id == SO_EMIT_DATA_CELL && size >= QPW_DATA_CELL_SIZE) {
    uint16_t kind = static_cast<uint16_t>(r[QPW_CELL_KIND] | (r[QPW_CELL_KIND + 1] << 8));
    if (kind == QPW_CELL_EMPTY) {
      clear(QPW_CELL_DISPLAY_TYPE, QPW_DATA_CELL_SIZE - QPW_CELL_DISPLAY_TYPE);
    }
    if (kind == QPW_CELL_INTEGER) {
      clear(QPW_CELL_VALUE + 4, 4);
    }
    clear(QPW_CELL_RESERVED1, 2);
    clear(QPW_CELL_RESERVED2, 2);
    clear(QPW_CELL_RESERVED3, 4);
  } else if (call.id == SO_EMIT_COLUMN) {
    clear(QPW_COLUMN_RESERVED, 2);
  } else if (call.id == SO_DRAW_ATTR && call.args[0] == QPW_ATTR_BRUSH && size >= QPW_BRUSH_SIZE) {
    const uint16_t style =
        static_cast<uint16_t>(r[QPW_BRUSH_STYLE] | (r[QPW_BRUSH_STYLE + 1] << 8));
    if (style == QPW_BRUSH_HOLLOW) {
      clear(QPW_BRUSH_COLOUR, 4);
    }
    if (style == QPW_BRUSH_SOLID || style == QPW_BRUSH_HOLLOW) {
      clear(QPW_BRUSH_HATCH, 2);
    }
  }
}

}  // namespace

std::vector<uint8_t> DefinedBytes(const HostCall &call) {
  std::vector<uint8_t> r = call.record;
  ClearUndefined(call, r.data(), r.size());
  return r;
}

uint64_t CallDigest(const HostCall &call) {
  // Eight bytes at a time, each word multiplied in and folded (the digest
  // is taken of every call of a reading, several times over in the check).
  uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&h](uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  auto addBytes = [&](const uint8_t *bytes, size_t size) {
    add(size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + i, 8);
      add(word);
    }
    uint64_t rest = 0;
    if (i < size) {
      std::memcpy(&rest, bytes + i, size - i);
    }
    add(rest);
  };
  add(static_cast<uint32_t>(call.id));
  add(call.args[0] | (static_cast<uint64_t>(call.args[1]) << 32));
  add(call.args[2]);
  // Most records are small: cleared in a copy of their own here.
  uint8_t small[64];
  if (call.record.size() <= sizeof small) {
    std::copy(call.record.begin(), call.record.end(), small);
    ClearUndefined(call, small, call.record.size());
    addBytes(small, call.record.size());
  } else {
    const std::vector<uint8_t> defined = DefinedBytes(call);
    addBytes(defined.data(), defined.size());
  }
  addBytes(call.text.data(), call.text.size());
  return h;
}

namespace {

// The calls compared: all but SoQueryHost, which a resumed read sends once
// more at the start of each PxStreamRead.
bool Compared(const HostCall &call) {
  return call.id != SO_QUERY_HOST;
}

using TempFile = std::unique_ptr<FILE, int (*)(FILE *)>;

// The digests of the straight read's compared calls, one 8-byte word per call
// in an anonymous temporary file, so a long notebook costs no memory.
struct DigestFile {
  TempFile file{nullptr, &std::fclose};
  size_t count = 0;
  bool failed = false;  // writing or reading the file failed
};

void AppendDigest(uint64_t digest, DigestFile *digests) {
  if (std::fwrite(&digest, sizeof digest, 1, digests->file.get()) != 1) {
    digests->failed = true;
  }
  ++digests->count;
}

constexpr size_t kDigestsBuffered = 8192;  // 64 KiB

// Follows one read against the straight read from call `next` on, reading
// the straight read's digests in order through a small buffer.
struct Follower {
  DigestFile *digests = nullptr;
  size_t next = 0;
  std::string difference;  // the first difference, "" while none
  size_t end = SIZE_MAX;   // where the calls compared after a restore end
  std::vector<uint64_t> buffer{};
  size_t bufferStart = 0;  // index of buffer[0] among the digests

  // The digest of the straight read's call `next`; false if it cannot be read.
  bool Expected(uint64_t *digest) {
    if (next < bufferStart || next >= bufferStart + buffer.size()) {
      const size_t count = std::min(kDigestsBuffered, digests->count - next);
      buffer.resize(count);
      bufferStart = next;
      FILE *f = digests->file.get();
      if (std::fseek(f, static_cast<long>(next * sizeof(uint64_t)), SEEK_SET) != 0 ||
          std::fread(buffer.data(), sizeof(uint64_t), count, f) != count) {
        buffer.clear();
        return false;
      }
    }
    *digest = buffer[next - bufferStart];
    return true;
  }

  void See(const HostCall &call) {
    if (!Compared(call) || !difference.empty() || digests->failed) {
      return;
    }
    uint64_t expected = 0;
    if (next >= digests->count) {
      difference = "a call beyond the end of the straight read: " + FormatTraceLine(call);
    } else if (!Expected(&expected)) {
      digests->failed = true;
    } else if (expected != CallDigest(call)) {
      difference = "call " + std::to_string(next + 1) +
                   " differs from the straight read: " + FormatTraceLine(call);
    }
    ++next;
  }

  void End() {
    if (difference.empty() && next < digests->count) {
      difference = "the read ends after call " + std::to_string(next) + " of " +
                   std::to_string(digests->count);
    }
  }
};

struct Snapshot {
  SavedPosition position;
  size_t call = 0;  // calls of the straight read before the position
  size_t stop = 0;  // index of the break among the breaks a host can stop at
};

// At most `most` indices of 0..count-1, spread evenly (first and last
// included).
std::vector<size_t> Spread(size_t count, size_t most) {
  std::vector<size_t> picked;
  const size_t n = std::min(count, most);
  for (size_t j = 0; j < n; ++j) {
    picked.push_back(n == 1 ? 0 : j * (count - 1) / (n - 1));
  }
  return picked;
}

// Indices of the breaks to save at: spread evenly over all of them, and
// spread over the section breaks.
std::vector<size_t> ChooseBreaks(const std::vector<size_t> &sectionBreaks, size_t breaks) {
  std::set<size_t> chosen;
  for (const size_t k : Spread(breaks, kMaxSpreadPositions)) {
    chosen.insert(k);
  }
  for (const size_t k : Spread(sectionBreaks.size(), kMaxSectionPositions)) {
    chosen.insert(sectionBreaks[k]);
  }
  return {chosen.begin(), chosen.end()};
}

// The calls compared after each restore: together, the restores into the
// same block compare kWindowReads straight reads' worth, but never fewer than
// kMinWindow calls each (the whole of a small notebook).
size_t WindowOf(size_t calls, size_t positions) {
  return std::max(kMinWindow, kWindowReads * calls / std::max<size_t>(positions, 1));
}

// Opens the file and runs one session over it.
bool RunOnFile(const FilterApi &api, const std::string &path, uint32_t fileId,
               const SessionOptions &options, SessionResult *result, std::string *problem) {
  FdFile file;
  std::string error;
  if (!OpenFdFile(path.c_str(), &file, &error)) {
    *problem = error;
    return false;
  }
  SessionOptions bounded = options;
  bounded.fileSize = FdFileSize(file);
  ShowWithinPositions(bounded.fileSize, &file);
  *result = RunSession(api, &file.host, fileId, bounded);
  CloseFdFile(&file);
  *problem = RefusalProblem(*result, fileId);
  if (problem->empty()) {
    *problem = SectionProblem(*result);
  }
  return problem->empty();
}

constexpr const char *kDigestFailure =
    "cannot write or read back the straight read's digests in a temporary file";

std::string Where(const Snapshot &s, const char *block) {
  return "position saved at break " + std::to_string(s.stop + 1) + " (section " +
         std::to_string(s.position.section + 1) + "), restored into " + block + ": ";
}

}  // namespace

ResumeCheck CheckResume(const FilterApi &api, const std::string &path, uint32_t fileId,
                        uint16_t firstColumn, uint16_t lastColumn) {
  ResumeCheck check;
  SessionOptions base;
  base.firstColumn = firstColumn;
  base.lastColumn = lastColumn;
  SessionResult result;

  // The straight read, and where a host can stop in it.
  DigestFile digests;
  digests.file.reset(std::tmpfile());
  if (digests.file == nullptr) {
    check.problem = "cannot create a temporary file for the straight read's digests";
    return check;
  }
  std::vector<size_t> sectionBreaks;
  SessionOptions options = base;
  options.observer = [&](const HostCall &call) {
    if (call.id == SO_EMIT_BREAK && call.args[0] == QPW_BREAK_SECTION) {
      sectionBreaks.push_back(check.breaks);
    }
    if (call.id == SO_EMIT_BREAK &&
        (call.args[0] == QPW_BREAK_CELL || call.args[0] == QPW_BREAK_SECTION)) {
      ++check.breaks;
    }
    if (Compared(call)) {
      AppendDigest(CallDigest(call), &digests);
    }
  };
  if (!RunOnFile(api, path, fileId, options, &result, &check.problem)) {
    return check;
  }
  if (std::fflush(digests.file.get()) != 0) {
    digests.failed = true;
  }
  if (digests.failed) {
    check.problem = kDigestFailure;
    return check;
  }
  check.calls = digests.count;
  std::vector<size_t> chosen = ChooseBreaks(sectionBreaks, check.breaks);
  check.window = WindowOf(check.calls, chosen.size());

  // Read again stopping after every cell, saving at the chosen breaks; at the
  // end, restore each saved position in turn into this same block.
  std::vector<Snapshot> snapshots;
  Follower follower{&digests, 0, {}};
  size_t stops = 0;
  size_t restoring = 0;  // snapshots restored so far
  std::string failure;
  options = base;
  options.pauseEvery = 1;
  options.observer = [&](const HostCall &call) { follower.See(call); };
  options.onRead = [&](Session &session) {
    const bool windowRead = restoring != 0 && follower.next >= follower.end;
    if (!session.finished && !windowRead) {
      if (restoring == 0 && std::binary_search(chosen.begin(), chosen.end(), stops)) {
        snapshots.push_back({SavePosition(session), follower.next, stops});
      }
      ++stops;
      return;
    }
    if (session.finished) {
      follower.End();
    }
    if (!follower.difference.empty()) {
      failure = restoring == 0
                    ? "reading with a stop after every cell: " + follower.difference
                    : Where(snapshots[restoring - 1], "the same block") + follower.difference;
    }
    if (!failure.empty() || restoring == snapshots.size()) {
      session.finished = true;
      return;
    }
    const Snapshot &s = snapshots[restoring++];
    follower = Follower{&digests, s.call, {}};
    follower.end = s.call + check.window;
    if (RestorePosition(session, s.position) != QPW_OK) {
      failure = Where(s, "the same block") + "PxStreamSeek failed";
      session.finished = true;
    }
  };
  if (!RunOnFile(api, path, fileId, options, &result, &check.problem)) {
    return check;
  }
  check.positions = snapshots.size();
  check.restores = restoring;
  if (digests.failed) {
    check.problem = kDigestFailure;
    return check;
  }
  if (!failure.empty()) {
    check.difference = failure;
    return check;
  }

  // Positions spread over those saved restored into a new block, right after
  // opening the file there.
  for (const size_t k : Spread(snapshots.size(), kMaxNewBlockRestores)) {
    const Snapshot &s = snapshots[k];
    follower = Follower{&digests, s.call, {}};
    follower.end = s.call + check.window;
    bool windowRead = false;
    options = base;
    options.resumeFrom = &s.position;
    options.pauseEvery = 1;
    options.observer = [&](const HostCall &call) { follower.See(call); };
    options.onRead = [&](Session &session) {
      windowRead = follower.next >= follower.end;
      session.finished = session.finished || windowRead;
    };
    if (!RunOnFile(api, path, fileId, options, &result, &check.problem)) {
      check.problem = Where(s, "a new block") + check.problem;
      return check;
    }
    if (digests.failed) {
      check.problem = kDigestFailure;
      return check;
    }
    if (!windowRead) {
      follower.End();
    }
    ++check.restores;
    if (!follower.difference.empty()) {
      check.difference = Where(s, "a new block") + follower.difference;
      return check;
    }
  }
  return check;
}

}  // namespace qpwhost
