#include "host/check/check_resume.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "host/file/fd_file.h"
#include "host/session/problems.h"
#include "host/session/session.h"
#include "host/write/trace.h"
#include "qpwfilter.h"

namespace qpwhost {

std::vector<uint8_t> DefinedBytes(const HostCall &call) {
  std::vector<uint8_t> r = call.record;
  auto clear = [&r](size_t offset, size_t count) {
    for (size_t i = offset; i < offset + count && i < r.size(); ++i) {
      r[i] = 0;
    }
  };
  if (call.id == SO_EMIT_DATA_CELL && r.size() >= QPW_DATA_CELL_SIZE) {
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
  } else if (call.id == SO_DRAW_ATTR && call.args[0] == QPW_ATTR_BRUSH &&
             r.size() >= QPW_BRUSH_SIZE) {
    const uint16_t style =
        static_cast<uint16_t>(r[QPW_BRUSH_STYLE] | (r[QPW_BRUSH_STYLE + 1] << 8));
    if (style == QPW_BRUSH_HOLLOW) {
      clear(QPW_BRUSH_COLOUR, 4);
    }
    if (style == QPW_BRUSH_SOLID || style == QPW_BRUSH_HOLLOW) {
      clear(QPW_BRUSH_HATCH, 2);
    }
  }
  return r;
}

uint64_t CallDigest(const HostCall &call) {
  uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a, 64 bits
  auto add = [&h](uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
      h = (h ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    }
  };
  auto addBytes = [&](const std::vector<uint8_t> &bytes) {
    add(bytes.size(), 8);
    for (uint8_t b : bytes) {
      add(b, 1);
    }
  };
  add(static_cast<uint32_t>(call.id), 4);
  for (uint32_t arg : call.args) {
    add(arg, 4);
  }
  addBytes(DefinedBytes(call));
  addBytes(call.text);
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

// Indices of the breaks to save at: spread evenly over all of them (first
// and last included), and spread over the section breaks.
std::vector<size_t> ChooseBreaks(const std::vector<size_t> &sectionBreaks, size_t breaks) {
  std::set<size_t> chosen;
  size_t spread = std::min(breaks, kMaxSpreadPositions);
  for (size_t j = 0; j < spread; ++j) {
    chosen.insert(spread == 1 ? 0 : j * (breaks - 1) / (spread - 1));
  }
  size_t sections = std::min(sectionBreaks.size(), kMaxSectionPositions);
  for (size_t j = 0; j < sections; ++j) {
    size_t k = sections == 1 ? 0 : j * (sectionBreaks.size() - 1) / (sections - 1);
    chosen.insert(sectionBreaks[k]);
  }
  return {chosen.begin(), chosen.end()};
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
    if (!session.finished) {
      if (restoring == 0 && std::binary_search(chosen.begin(), chosen.end(), stops)) {
        snapshots.push_back({SavePosition(session), follower.next, stops});
      }
      ++stops;
      return;
    }
    if (!failure.empty()) {
      return;
    }
    follower.End();
    if (!follower.difference.empty()) {
      failure = restoring == 0
                    ? "reading with a stop after every cell: " + follower.difference
                    : Where(snapshots[restoring - 1], "the same block") + follower.difference;
      return;
    }
    if (restoring == snapshots.size()) {
      return;
    }
    const Snapshot &s = snapshots[restoring++];
    follower = Follower{&digests, s.call, {}};
    if (RestorePosition(session, s.position) != QPW_OK) {
      failure = Where(s, "the same block") + "PxStreamSeek failed";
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

  // Each position restored into a new block, right after opening the file there.
  for (const Snapshot &s : snapshots) {
    follower = Follower{&digests, s.call, {}};
    options = base;
    options.resumeFrom = &s.position;
    options.observer = [&](const HostCall &call) { follower.See(call); };
    if (!RunOnFile(api, path, fileId, options, &result, &check.problem)) {
      check.problem = Where(s, "a new block") + check.problem;
      return check;
    }
    if (digests.failed) {
      check.problem = kDigestFailure;
      return check;
    }
    follower.End();
    ++check.restores;
    if (!follower.difference.empty()) {
      check.difference = Where(s, "a new block") + follower.difference;
      return check;
    }
  }
  return check;
}

}  // namespace qpwhost
