/*
 * Puts exact numbers into a finished xlsx workbook by editing its zip. A cell that carries its
 * number as formula text, <f>TEXT</f><v>V</v>, becomes a plain <v>TEXT</v>. MakeNumbersExact
 * writes the result beside the workbook and renames it over the original. RewriteZip walks the
 * entries found by ReadDirectory, copies the others byte for byte and streams the named ones
 * through Rewrite, where NumberCells edits the inflated XML before it is deflated again. Sizes and
 * offsets shift on the way, so the directory headers stay in memory, are patched entry by entry
 * and go out last.
 */
#include "host/write/xlsx_exact_numbers.h"

#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host/output/removal.h"
#include "host/show/decimal_digits.h"

namespace qpwhost {

namespace {

// Zip records (little-endian): the local header of an entry, its central
// directory header, the end of the central directory, a data descriptor.
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kDescriptorSignature = 0x08074B50;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
// The comment's length is a 16-bit field, which bounds how far before the end of the file the end
// record can start.
constexpr size_t kMaxComment = 65535;
// Offsets in a central directory header.
constexpr size_t kCentralFlags = 8;
constexpr size_t kCentralMethod = 10;
constexpr size_t kCentralCrc = 16;
constexpr size_t kCentralCompressed = 20;
// The offset of the uncompressed size, not to be confused with kCentralSize, the length of the
// header's fixed part.
constexpr size_t kCentralSize32 = 24;
constexpr size_t kCentralNameLength = 28;
constexpr size_t kCentralExtraLength = 30;
constexpr size_t kCentralCommentLength = 32;
constexpr size_t kCentralLocalOffset = 42;
// In a local header.
constexpr size_t kLocalNameLength = 26;
constexpr size_t kLocalExtraLength = 28;
// In the end record.
constexpr size_t kEndEntries = 10;
constexpr size_t kEndDirectorySize = 12;
constexpr size_t kEndDirectoryOffset = 16;
// Bit 3 of the flags field; kDeflated is a compression method that merely has the same value.
constexpr uint16_t kDataDescriptorFlag = 8;
constexpr uint16_t kDeflated = 8;
constexpr size_t kChunk = 1 << 16;
// The rewritten worksheets are deflated at this level: much faster than
// libxlsxwriter's (the default, 6), for files a fifth larger.
constexpr int kRewriteLevel = 3;
// The longest <f>TEXT</f><v>V</v> a number cell holds: past it, a formula is
// none of these.
constexpr size_t kLongestNumberCell = 128;

uint16_t U16(const uint8_t *p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t *p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t *p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

// A short read counts as failure, so on true all `n` bytes of `dest` are filled.
bool ReadAt(FILE *f, uint64_t at, void *dest, size_t n) {
  return std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 && std::fread(dest, 1, n, f) == n;
}

// The raw header is kept whole so that fields which are not patched, such as times and attributes,
// go out unchanged.
struct Entry {
  std::vector<uint8_t> central;  // its central directory header, name, extra, comment
  std::string name;
  uint32_t offset = 0;  // of its local header
};

// The text of a number as NumberFormula writes it.
bool IsNumberText(const std::string &text) {
  if (text.empty()) {
    return false;
  }
  // A bracket, a sheet reference or a '<' fails here. The '<' matters because Settle's search may
  // run past one formula into a later cell, and such a match must not count as a number.
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e')) {
      return false;
    }
  }
  return true;
}

// Turns a worksheet's XML, as it arrives in pieces, into the same with each
// number formula made its cell's value.
class NumberCells {
 public:
  // Takes more XML; appends to *out what is settled.
  void Take(const char *data, size_t n, std::string *out) {
    pending_.append(data, n);
    Settle(false, out);
  }
  // The XML has ended: the rest.
  void Finish(std::string *out) { Settle(true, out); }

 private:
  // Moves settled text from pending_ to *out. Between calls pending_ holds fewer than
  // kLongestNumberCell bytes, so a worksheet of any size passes through in little memory; with
  // `end` set nothing is held back.
  void Settle(bool end, std::string *out) {
    size_t at = 0;
    while (true) {
      const size_t f = pending_.find("<f>", at);
      if (f == std::string::npos) {
        // The last two bytes may be the start of a tag cut by the end of the piece: "<f" now and
        // ">" in the next.
        const size_t keep = end ? 0 : std::min<size_t>(2, pending_.size() - at);
        out->append(pending_, at, pending_.size() - at - keep);
        at = pending_.size() - keep;
        break;
      }
      out->append(pending_, at, f - at);
      const size_t fEnd = pending_.find("</f><v>", f);
      const size_t vEnd = fEnd == std::string::npos ? fEnd : pending_.find("</v>", fEnd);
      if (vEnd == std::string::npos) {
        // An incomplete cell waits for more XML, but only while it is short enough to be a number
        // cell; otherwise it passes through as it is.
        if (!end && pending_.size() - f < kLongestNumberCell) {
          at = f;  // the rest of it is still to come
          break;
        }
        out->append("<f>");
        at = f + 3;
        continue;
      }
      const std::string text = pending_.substr(f + 3, fEnd - f - 3);
      if (vEnd - f > kLongestNumberCell || !IsNumberText(text)) {
        // Only the tag is passed on and the search resumes right behind it, so a number cell that
        // follows this formula is still found.
        out->append("<f>");
        at = f + 3;
        continue;
      }
      // The formula's text replaces the old value: <f>0.30000000000000004</f><v>0.3</v> becomes
      // <v>0.30000000000000004</v>.
      out->append("<v>").append(text).append("</v>");
      at = vEnd + 4;
    }
    pending_.erase(0, at);
  }

  std::string pending_;
};

// Inflates the `size` bytes at the file's position, rewrites them and
// deflates them to `out`; sets the CRC and sizes of what was written.
std::string Rewrite(FILE *in, uint32_t size, FILE *out, uint32_t *crc, uint32_t *compressed,
                    uint32_t *written) {
  z_stream inflater{};
  z_stream deflater{};
  // Negative window bits select raw deflate data, which is what a zip entry holds: no zlib header
  // or checksum.
  if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) {
    return "cannot start inflating";
  }
  if (deflateInit2(&deflater, kRewriteLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    inflateEnd(&inflater);
    return "cannot start deflating";
  }
  std::vector<unsigned char> input(kChunk), inflated(kChunk), deflated(kChunk);
  NumberCells cells;
  std::string xml;
  uLong sum = crc32(0, nullptr, 0);
  uint64_t total = 0, packed = 0;
  std::string error;
  uint32_t left = size;
  bool inputEnded = false;
  // Compresses all of `xml` and empties it. The CRC and total are taken from the edited text,
  // since they must describe what unzipping will yield.
  auto deflate = [&](int flush) {
    sum = crc32(sum, reinterpret_cast<const Bytef *>(xml.data()), static_cast<uInt>(xml.size()));
    total += xml.size();
    deflater.next_in = reinterpret_cast<Bytef *>(xml.data());
    deflater.avail_in = static_cast<uInt>(xml.size());
    int status = Z_OK;
    // A full output buffer may mean that more output is waiting, so it goes round again; with
    // Z_FINISH it goes on until zlib reports the end of the stream.
    do {
      deflater.next_out = deflated.data();
      deflater.avail_out = static_cast<uInt>(deflated.size());
      status = ::deflate(&deflater, flush);
      const size_t n = deflated.size() - deflater.avail_out;
      if (std::fwrite(deflated.data(), 1, n, out) != n) {
        error = "cannot be written";
      }
      packed += n;
    } while (deflater.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    xml.clear();
  };
  int status = Z_OK;
  while (error.empty() && status != Z_STREAM_END) {
    if (inflater.avail_in == 0 && !inputEnded) {
      // `left` ends the reading at the entry's last compressed byte, so bytes of the next entry
      // are not fed to inflate.
      const size_t n = std::fread(input.data(), 1, std::min<size_t>(left, input.size()), in);
      left -= static_cast<uint32_t>(n);
      inputEnded = left == 0 || n == 0;
      inflater.next_in = input.data();
      inflater.avail_in = static_cast<uInt>(n);
    }
    inflater.next_out = inflated.data();
    inflater.avail_out = static_cast<uInt>(inflated.size());
    status = inflate(&inflater, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      error = "cannot be inflated";
      break;
    }
    const size_t n = inflated.size() - inflater.avail_out;
    if (n == 0 && inflater.avail_in == 0 && inputEnded && status != Z_STREAM_END) {
      error = "ends inside its data";
      break;
    }
    cells.Take(reinterpret_cast<const char *>(inflated.data()), n, &xml);
    deflate(Z_NO_FLUSH);
  }
  if (error.empty()) {
    // Releases what NumberCells held back. This must precede Z_FINISH, after which the stream
    // takes no more input.
    cells.Finish(&xml);
    deflate(Z_FINISH);
  }
  inflateEnd(&inflater);
  deflateEnd(&deflater);
  // The zip fields for both sizes are 32 bits wide; the counts are kept in 64 bits so that an
  // overflow shows here.
  if (error.empty() && (total > UINT32_MAX || packed > UINT32_MAX)) {
    error = "holds more than 4 GiB";
  }
  *crc = static_cast<uint32_t>(sum);
  *written = static_cast<uint32_t>(total);
  *compressed = static_cast<uint32_t>(packed);
  return error;
}

// The entries of the central directory, in the order of their data.
std::string ReadDirectory(FILE *f, std::vector<Entry> *entries, uint32_t *directoryOffset,
                          std::vector<uint8_t> *end) {
  if (std::fseek(f, 0, SEEK_END) != 0) {
    return "cannot be read";
  }
  const long size = std::ftell(f);
  if (size < static_cast<long>(kEndSize)) {
    return "is no zip";
  }
  const size_t tail = std::min<size_t>(static_cast<size_t>(size), kEndSize + kMaxComment);
  std::vector<uint8_t> last(tail);
  if (!ReadAt(f, static_cast<uint64_t>(size) - tail, last.data(), tail)) {
    return "cannot be read";
  }
  // Searches backwards from the last place the end record fits. The loop steps down before it
  // tests, so without a comment the first test, 22 bytes before the end, already matches.
  size_t at = tail - kEndSize + 1;
  do {
    --at;
  } while (at > 0 && U32(&last[at]) != kEndSignature);
  if (U32(&last[at]) != kEndSignature) {
    return "has no end of its central directory";
  }
  // Kept with its comment. The number of entries does not change, so RewriteZip patches only the
  // directory's size and offset in it.
  end->assign(last.begin() + static_cast<long>(at), last.end());
  const uint16_t count = U16(&(*end)[kEndEntries]);
  const uint32_t directorySize = U32(&(*end)[kEndDirectorySize]);
  *directoryOffset = U32(&(*end)[kEndDirectoryOffset]);
  std::vector<uint8_t> directory(directorySize);
  if (!ReadAt(f, *directoryOffset, directory.data(), directory.size())) {
    return "cannot be read";
  }
  size_t p = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // The fixed part must lie within the directory before its three length fields can be read; the
    // full length is then checked again.
    if (p + kCentralSize > directory.size() || U32(&directory[p]) != kCentralSignature) {
      return "has a central directory cut short";
    }
    const size_t length = kCentralSize + U16(&directory[p + kCentralNameLength]) +
                          U16(&directory[p + kCentralExtraLength]) +
                          U16(&directory[p + kCentralCommentLength]);
    if (p + length > directory.size()) {
      return "has a central directory cut short";
    }
    Entry e;
    e.central.assign(directory.begin() + static_cast<long>(p),
                     directory.begin() + static_cast<long>(p + length));
    e.name.assign(reinterpret_cast<const char *>(&directory[p + kCentralSize]),
                  U16(&directory[p + kCentralNameLength]));
    e.offset = U32(&directory[p + kCentralLocalOffset]);
    entries->push_back(std::move(e));
    p += length;
  }
  return {};
}

// Copies the bytes [from, to) of `in` to `out`.
bool Copy(FILE *in, uint64_t from, uint64_t to, FILE *out) {
  if (std::fseek(in, static_cast<long>(from), SEEK_SET) != 0) {
    return false;
  }
  std::vector<char> buffer(kChunk);
  for (uint64_t left = to - from; left > 0;) {
    const size_t n = std::fread(buffer.data(), 1, std::min<uint64_t>(left, buffer.size()), in);
    if (n == 0 || std::fwrite(buffer.data(), 1, n, out) != n) {
      return false;
    }
    left -= n;
  }
  return true;
}

// The workbook `in` written to `out` with its named entries rewritten.
std::string RewriteZip(FILE *in, FILE *out, const std::set<std::string> &rewritten) {
  std::vector<Entry> entries;
  uint32_t directoryOffset = 0;
  std::vector<uint8_t> end;
  if (std::string error = ReadDirectory(in, &entries, &directoryOffset, &end); !error.empty()) {
    return error;
  }
  uint64_t position = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry &e = entries[i];
    // An entry is taken to run up to the start of the next, so a data descriptor behind its data
    // is copied along. This relies on the directory listing entries in the order of their data; an
    // entry that goes backwards is refused below.
    const uint64_t next = i + 1 < entries.size() ? entries[i + 1].offset : directoryOffset;
    const uint64_t start = position;
    uint8_t local[kLocalSize];
    if (next < e.offset || !ReadAt(in, e.offset, local, sizeof local) ||
        U32(local) != kLocalSignature) {
      return "has an entry out of place";
    }
    // A named entry that is not deflated is copied unchanged, since Rewrite can only inflate.
    const bool rewrite =
        rewritten.count(e.name) != 0 && U16(&e.central[kCentralMethod]) == kDeflated;
    if (!rewrite) {
      if (!Copy(in, e.offset, next, out)) {
        return "cannot be copied";
      }
      position += next - e.offset;
    } else {
      // The lengths come from the local header, because its extra field may differ in length from
      // the one in the central directory.
      const uint64_t data =
          e.offset + kLocalSize + U16(local + kLocalNameLength) + U16(local + kLocalExtraLength);
      // The new local header: sizes and CRC in a data descriptor after the data.
      const uint16_t flags = static_cast<uint16_t>(U16(local + 6) | kDataDescriptorFlag);
      Put16(local + 6, flags);
      // These 12 bytes are the CRC and the two sizes, unknown until the data has been written. The
      // extra field is not written either, so its length becomes 0.
      std::memset(local + 14, 0, 12);
      Put16(local + kLocalExtraLength, 0);
      if (std::fwrite(local, 1, sizeof local, out) != sizeof local ||
          std::fwrite(e.name.data(), 1, e.name.size(), out) != e.name.size() ||
          std::fseek(in, static_cast<long>(data), SEEK_SET) != 0) {
        return "cannot be written";
      }
      uint32_t crc = 0, compressed = 0, size = 0;
      // The compressed size is read from the central header, as a local header may hold 0 there
      // when a data descriptor follows.
      if (std::string error =
              Rewrite(in, U32(&e.central[kCentralCompressed]), out, &crc, &compressed, &size);
          !error.empty()) {
        return e.name + " " + error;
      }
      uint8_t descriptor[16];
      Put32(descriptor, kDescriptorSignature);
      Put32(descriptor + 4, crc);
      Put32(descriptor + 8, compressed);
      Put32(descriptor + 12, size);
      if (std::fwrite(descriptor, 1, sizeof descriptor, out) != sizeof descriptor) {
        return "cannot be written";
      }
      // Counts every byte written, since later offsets derive from it: a 24-character name and
      // 1000 compressed bytes add 30 + 24 + 1000 + 16 = 1070.
      position += sizeof local + e.name.size() + compressed + sizeof descriptor;
      Put16(&e.central[kCentralFlags], flags);
      Put32(&e.central[kCentralCrc], crc);
      Put32(&e.central[kCentralCompressed], compressed);
      Put32(&e.central[kCentralSize32], size);
    }
    if (start > UINT32_MAX) {
      return "holds more than 4 GiB";
    }
    // Copied entries need this too, because a rewritten entry before them may have moved them.
    Put32(&e.central[kCentralLocalOffset], static_cast<uint32_t>(start));
  }
  const uint64_t directoryStart = position;
  for (const Entry &e : entries) {
    if (std::fwrite(e.central.data(), 1, e.central.size(), out) != e.central.size()) {
      return "cannot be written";
    }
    position += e.central.size();
  }
  if (position > UINT32_MAX) {
    return "holds more than 4 GiB";
  }
  Put32(&end[kEndDirectorySize], static_cast<uint32_t>(position - directoryStart));
  Put32(&end[kEndDirectoryOffset], static_cast<uint32_t>(directoryStart));
  if (std::fwrite(end.data(), 1, end.size(), out) != end.size()) {
    return "cannot be written";
  }
  return {};
}

}  // namespace

// Writes the value with 16 significant digits and reads it back: 0.1 holds, but 0.1 + 0.2 comes
// back as 0.3 and does not. NaN gives false, as it equals nothing.
bool SixteenDigitsHold(double value) {
  char text[32];
  const auto written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16);
  double back = 0;
  std::from_chars(text, written.ptr, back);
  return back == value;
}

std::string NumberFormula(double value) {
  return ShortestText(value);
}

// `index` counts from 0 and the file names from 1: index 0 gives xl/worksheets/sheet1.xml.
std::string WorksheetEntry(unsigned index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string MakeNumbersExact(const std::string &path, const std::set<std::string> &entries) {
  const std::string rewritten = path + ".numbers";
  // Registered before the file is created and unregistered only once it has been renamed or
  // removed, so it is covered for its whole life.
  const RemovalId removal = RegisterRemoval(rewritten, false);
  File in(std::fopen(path.c_str(), "rb"), &std::fclose);
  File out(std::fopen(rewritten.c_str(), "wb"), &std::fclose);
  std::string error = in == nullptr || out == nullptr ? "cannot be opened"
                                                      : RewriteZip(in.get(), out.get(), entries);
  in.reset();
  // Buffered data may fail to reach the disk only at closing, so the result is checked before the
  // rename. release() keeps the deleter from closing the file twice.
  if (out != nullptr && std::fclose(out.release()) != 0 && error.empty()) {
    error = "cannot be written";
  }
  // The new file lies in the same folder, so the rename replaces the workbook in one step; after
  // any earlier error the workbook is left as it was.
  if (error.empty() && std::rename(rewritten.c_str(), path.c_str()) != 0) {
    error = "cannot be renamed into place";
  }
  if (!error.empty()) {
    std::remove(rewritten.c_str());
  }
  UnregisterRemoval(removal);
  return error;
}

}  // namespace qpwhost
