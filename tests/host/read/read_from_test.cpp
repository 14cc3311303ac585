// The front ends' one entry: each kind of file and each end of a reading as
// its status and one line, and what the writers are told.
#include "host/read/read_from.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "builder/notebook_builder.h"
#include "host/write/forms.h"
#include "qpwfilter.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

// Keeps how the notebook ended, and fails its output when asked to.
class EndWriter : public Writer {
 public:
  explicit EndWriter(std::string failure = "") : failure_(std::move(failure)) {}
  void EndNotebook(const ReadEnd &e) override {
    ended = true;
    end = e;
  }
  std::string Failure() const override { return failure_; }
  bool ended = false;
  ReadEnd end;

 private:
  std::string failure_;
};

std::vector<uint8_t> TwoCells() {
  qpwb::NotebookBuilder nb;
  nb.Header().AddSheet({0, "", {qpwb::Int(0, 0, 1), qpwb::Int(1, 0, 2)}}).Trailer().Eof();
  return nb.Bytes();
}

TEST(ReadFrom, EachEndIsAStatusAndOneLine) {
  const std::vector<uint8_t> whole = TwoCells();
  // Four bytes off the end take away the end-of-file record and nothing before it, so both cells
  // still arrive and the reading ends exactly at cut.size().
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 4);
  std::vector<uint8_t> later = whole;
  // Words are stored low byte first, so 0x03 here turns the word into 0x1003, one past the highest
  // version the expected message names as readable.
  later[4] = 0x03;  // the version word
  // These eight bytes are the signature of a compound document and the whole of the source: enough
  // to tell the kind of file, but the library finds no sheet in them once kAnyFile lets them
  // through.
  const std::vector<uint8_t> compound = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  ReadOptions plain;
  ReadOptions strict;
  strict.admit = Admit::kWhole;
  ReadOptions limited;
  // The notebook has two cells, so the limit is reached before the end and the result is kStopped,
  // not kComplete.
  limited.request.maxCells = 1;
  ReadOptions unknownPage;
  unknownPage.request.codePage = "NO-SUCH-PAGE";
  ReadOptions anyFile;
  anyFile.admit = Admit::kAnyFile;
  const std::string cutEnd = "the notebook ends at byte " + std::to_string(cut.size()) +
                             ": the end-of-file record is missing";
  struct Case {
    const char *what;
    // The references bind to the locals above, which must stay alive and unchanged while the cases
    // run.
    const std::vector<uint8_t> &bytes;
    const ReadOptions &options;
    const char *failure;  // of the writer's output
    ReadStatus status;
    std::string message;  // after "nb: "; the writer's failure as it stands
    bool ended;           // the writer was told the notebook's end
  } const kCases[] = {
      {"whole", whole, plain, "", ReadStatus::kComplete, "", true},
      {"cut short", cut, plain, "", ReadStatus::kIncomplete,
       "incomplete: " + cutEnd +
           "; the output holds what could be read (1 sheet, 0 graphs, 2 "
           "cells)",
       true},
      {"cut short, whole ones only", cut, strict, "", ReadStatus::kUnreadable,
       "truncated notebook: it ends after " + std::to_string(cut.size()) +
           " bytes without its end-of-file record",
       false},
      {"a later version", later, plain, "", ReadStatus::kUnsupportedVersion,
       "version word 0x1003: a notebook of a later or another version; only 0x1001 and 0x1002 "
       "notebooks can be read",
       false},
      {"a compound document", compound, plain, "", ReadStatus::kNotANotebook,
       "a compound-document container (the form later versions of the program save notebooks "
       "in), not a record-stream notebook",
       false},
      {"a compound document, any file", compound, anyFile, "", ReadStatus::kRefused,
       "the library refused the notebook: no sheet comes before the trailer records or the end of "
       "the file",
       false},
      {"a limit on cells", whole, limited, "", ReadStatus::kStopped,
       "stopped after the cells asked for", true},
      {"an unknown code page", whole, unknownPage, "", ReadStatus::kRefused,
       "iconv knows no code page named 'NO-SUCH-PAGE'", false},
      {"an output that fails", whole, plain, "out.txt: cannot be written",
       ReadStatus::kOutputFailed, "out.txt: cannot be written", true},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    EndWriter writer(c.failure);
    const ReadResult r = ReadFrom(FilterApiFromGetRtns(&PxGetRtns), Source::Bytes(c.bytes, "nb"),
                                  c.options, {&writer});
    EXPECT_EQ(r.status, c.status) << StatusName(r.status);
    // The source is named "nb", and its messages start with that name. Two kinds of result do
    // without it: a complete reading has an empty message, and an output failure is passed on as
    // the writer gave it.
    const bool own = c.status == ReadStatus::kOutputFailed || c.message.empty();
    EXPECT_EQ(r.message, own ? c.message : "nb: " + c.message);
    EXPECT_EQ(writer.ended, c.ended);
    if (c.ended) {
      // An output failure says nothing against the reading: the notebook was read to its end, so
      // the writer still sees complete as true and an empty reason.
      const bool read = c.status == ReadStatus::kComplete || c.status == ReadStatus::kOutputFailed;
      EXPECT_EQ(writer.end.complete, read);
      // Of the ended cases, the cut notebook and the cell limit leave a reason. The cut one gives
      // the writer the whole message, "nb: " included; the limit gives it r.cause.
      const std::string reason = c.status == ReadStatus::kIncomplete ? r.message : r.cause;
      EXPECT_EQ(writer.end.reason, read ? "" : reason);
    }
  }
}

TEST(ReadFrom, FilesByPathAndDescriptor) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/nb.qpw";
  WriteFileBytes(path, TwoCells());
  struct Case {
    std::string path;
    ReadStatus status;
    std::string message;
  } const kCases[] = {
      {path, ReadStatus::kComplete, ""},
      {dir + "/none.qpw", ReadStatus::kUnreadable, dir + "/none.qpw: no such file"},
      {dir, ReadStatus::kUnreadable, dir + ": is a directory, not a notebook file"},
  };
  for (const Case &c : kCases) {
    EndWriter writer;
    const ReadResult r =
        ReadFrom(FilterApiFromGetRtns(&PxGetRtns), Source::Path(c.path), {}, {&writer});
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.message, c.message);
  }
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Byte 10 lies inside the notebook, so a reading from the current offset would miss the start of
  // the header. The checks on r.bytes and on the two cells below show that it began at byte 0.
  lseek(fd, 10, SEEK_SET);  // read from the start all the same
  ReadOptions beside;
  beside.checkBeside = true;
  EndWriter writer;
  const ReadResult r =
      ReadFrom(FilterApiFromGetRtns(&PxGetRtns), Source::Descriptor(fd, "-"), beside, {&writer});
  close(fd);
  EXPECT_EQ(r.status, ReadStatus::kComplete) << r.message;
  EXPECT_EQ(r.outcome.cells, 2u);
  EXPECT_EQ(r.bytes, TwoCells().size());
  EXPECT_TRUE(writer.end.complete);
}

// Three sheets of 20,000 cells each: more than the library keeps of a file.
std::vector<uint8_t> ThreeLargeSheets() {
  qpwb::NotebookBuilder nb;
  nb.Header();
  for (uint8_t s = 0; s < 3; ++s) {
    qpwb::Sheet sheet{s, "", {}};
    for (uint16_t row = 0; row < 2000; ++row) {
      for (uint8_t col = 0; col < 10; ++col) {
        sheet.cells.push_back(qpwb::Float(col, row, row * 0.5 + col));
      }
    }
    nb.AddSheet(sheet);
  }
  nb.Trailer().Eof();
  return nb.Bytes();
}

// Acts on the notebook's file when the reading reaches its second sheet:
// cuts the file to nothing, or makes every later read of it fail.
class Saboteur : public Writer {
 public:
  enum Act { kCut, kFailReads };
  // The descriptor is borrowed: the test opens it, hands the same number to the reader and closes
  // it after the reading.
  Saboteur(int fd, Act act) : fd_(fd), act_(act) {}
  void BeginSheet(const SheetInfo &s) override {
    if (s.number != 2) {
      return;
    }
    if (act_ == kCut) {
      // ftruncate needs a descriptor open for writing, which is why the test opens the file with
      // O_RDWR. The reader uses the same open file, so its next read from beyond the new end gets
      // no bytes.
      ASSERT_EQ(ftruncate(fd_, 0), 0);
      return;
    }
    const int folder = open("/", O_RDONLY | O_DIRECTORY);  // reads of it fail
    ASSERT_GE(folder, 0);
    // dup2 puts the directory behind the number the reader already holds, so its next read gives
    // EISDIR, the "Is a directory" of the expected cause. The notebook file itself stays whole.
    ASSERT_GE(dup2(folder, fd_), 0);
    close(folder);
  }

 private:
  int fd_;
  Act act_;
};

// A notebook cut while it is read, or whose reads start failing, is never
// read whole, and every form is closed as one that ended early.
TEST(ReadFrom, ANotebookThatChangesOrFailsUnderTheReader) {
  const std::vector<uint8_t> notebook = ThreeLargeSheets();
  const std::string path = MakeTempDir() + "/nb.qpw";
  struct Case {
    Saboteur::Act act;
    ReadStatus status;
    std::string cause;
  } const kCases[] = {
      {Saboteur::kCut, ReadStatus::kIncomplete, "incomplete: the notebook ends at byte "},
      {Saboteur::kFailReads, ReadStatus::kUnreadable, "read failed: Is a directory"},
  };
  for (const Case &c : kCases) {
    for (const char *form : {"text", "csv", "json", "cells", "html"}) {
      SCOPED_TRACE(std::string(form) + (c.act == Saboteur::kCut ? ", cut" : ", failing reads"));
      // Written anew for each form, since the kCut cases leave the file empty.
      WriteFileBytes(path, notebook);
      const int fd = open(path.c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      std::ostringstream out;
      std::unique_ptr<Writer> writer = FindForm(form)->stream(out, {});
      Saboteur saboteur(fd, c.act);
      EndWriter end;
      const ReadResult r = ReadFrom(FilterApiFromGetRtns(&PxGetRtns), Source::Descriptor(fd, "nb"),
                                    {}, {writer.get(), &saboteur, &end});
      close(fd);
      EXPECT_EQ(r.status, c.status) << r.message;
      // rfind with position 0 matches at the start or not at all, so this compares a prefix. The
      // byte number that follows in the cut case is left open, as it depends on how much had been
      // read by then.
      EXPECT_EQ(r.message.rfind("nb: " + c.cause, 0), 0u) << r.message;
      // A missing file gives kUnreadable too, but here a sheet had already gone out to the
      // writers, so they must be told of the end.
      EXPECT_TRUE(end.ended);
      EXPECT_FALSE(end.end.complete);
      EXPECT_EQ(end.end.reason, r.message);
      const std::string text = out.str();
      // JSON and HTML have a structure to close, so these two are checked for the mark of an
      // incomplete notebook and for their last characters; text, csv and cells rest on the status
      // and end checks above.
      if (std::string(form) == "json") {
        EXPECT_NE(text.find("\n  \"complete\": false,\n  \"incomplete\": "), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 3), "\n}\n");
      } else if (std::string(form) == "html") {
        EXPECT_NE(text.find("<p class=\"incomplete\">Incomplete: nb: "), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 8), "</html>\n");
      }
    }
  }
}

}  // namespace
}  // namespace qpwhost
