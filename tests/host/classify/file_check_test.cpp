/*
 * Feeds notebooks to CheckNotebookBytes and compares the problem it reports. Whole notebooks come
 * from NotebookBuilder or, with a fixed seed, from MakeRandomNotebook; broken ones are cut from
 * these or written out byte by byte. A record starts with its id and its length, two little-endian
 * words, and some records end by rules of their own that the check has to follow to stay in step
 * with the file.
 */
#include "host/classify/file_check.h"

#include <gtest/gtest.h>

#include "builder/notebook_builder.h"
#include "builder/random_notebook.h"

namespace qpwhost {
namespace {

using qpwb::NotebookBuilder;

FileProblem ProblemOf(const NotebookBuilder &nb) {
  return CheckNotebookBytes(nb.Bytes()).problem;
}

// LongRecord's 65546 bytes leave 10 in the length field, so a check that took the field at its
// word would go on reading in the middle of the body.
TEST(FileCheck, RecordsFramedAsTheLibraryReadsThem) {
  // 833 is always 75 bytes long, whatever its length field says.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().Record833(3).Eof()), FileProblem::kNone);
  // 907's length field is its body length modulo 65536; a record 802 follows.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().LongRecord(65536 + 10).Eof()), FileProblem::kNone);
  // 799 ends where the header of a record 804 with length 0, 16 or 32 is found.
  qpwb::ByteVector embedded = {0x24, 0x24, 0x03, 0x30, 0x00, 0x24, 0x01};
  // The embedded bytes hold a near miss: 0x24 0x03 is id 804, but the length after it is 0x30, or
  // 48, so the record does not end there. The 0x24 in front of it makes the search start a match
  // one byte too early.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().GraphEnd(embedded, 16).Eof()), FileProblem::kNone);
  qpwb::RandomOptions options;
  options.graphs = 3;
  EXPECT_EQ(CheckNotebookBytes(qpwb::MakeRandomNotebook(7, options).bytes).problem,
            FileProblem::kNone);
}

TEST(FileCheck, CutShortAnywhere) {
  qpwb::RandomOptions options;
  options.graphs = 2;
  qpwb::ByteVector bytes = qpwb::MakeRandomNotebook(11, options).bytes;
  // Starts at 1 because no bytes at all are kEmpty, and stops before the last four bytes, the end
  // record. The step of 97 lets the cuts fall at varying places within records.
  for (size_t size = 1; size + 4 < bytes.size(); size += 97) {
    qpwb::ByteVector cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    EXPECT_EQ(CheckNotebookBytes(cut).problem, FileProblem::kTruncated) << size;
  }
  // Two bytes are half a record header.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().Record(13, {1, 2, 3}).Raw({1, 0})),
            FileProblem::kTruncated);
  // No record 802 follows the 5 bytes, and the next length the field allows, 65541, lies past the
  // end of the file.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().RecordWithLength(907, 5, {1, 2, 3, 4, 5}).Eof()),
            FileProblem::kTruncated);
  // Length 48 again does not end record 799, so the search runs out of file.
  EXPECT_EQ(ProblemOf(NotebookBuilder().Header().Record(799, {0x24, 0x03, 0x30, 0})),
            FileProblem::kTruncated);
}

TEST(FileCheck, TheHeadAloneIsTheFileHeaderAndTheVersion) {
  const qpwb::ByteVector whole = qpwb::MakeRandomNotebook(5, {}).bytes;
  const qpwb::ByteVector cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  // Half a notebook passes at kHead because nothing after the version is looked at; the same bytes
  // fail below at the default depth.
  const FileCheck head = CheckNotebookBytes(cut, CheckDepth::kHead);
  EXPECT_EQ(head.problem, FileProblem::kNone);
  EXPECT_EQ(head.version, CheckNotebookBytes(whole).version);
  EXPECT_EQ(CheckNotebookBytes(cut).problem, FileProblem::kTruncated);
  EXPECT_EQ(CheckNotebookBytes({0, 0, 2}, CheckDepth::kHead).problem, FileProblem::kTruncated);
  EXPECT_EQ(CheckNotebookBytes({0, 0, 2, 0, 3, 0x10}, CheckDepth::kHead).problem,
            FileProblem::kVersion);
}

// The first record must have id 0 and length 2, so a length of 3 makes the file no notebook, while
// a correct start that breaks off is kTruncated. A compound file is known by its whole eight-byte
// signature; three bytes of it are not enough. A good version with no end record after it is still
// kTruncated.
TEST(FileCheck, WhatTheFileIs) {
  struct Case {
    qpwb::ByteVector bytes;
    FileProblem problem;
  } const kCases[] = {
      {{}, FileProblem::kEmpty},
      {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0}, FileProblem::kCompound},
      {{0xD0, 0xCF, 0x11}, FileProblem::kNotNotebook},
      {{0, 0, 3, 0, 1, 0x10}, FileProblem::kNotNotebook},
      {{0, 0, 2}, FileProblem::kTruncated},
      {{0, 0, 2, 0, 6, 4, 1, 0, 0, 0}, FileProblem::kVersion},
      {{0, 0, 2, 0, 2, 0x10, 1, 0, 0, 0}, FileProblem::kNone},
      {{0, 0, 2, 0, 1, 0x10}, FileProblem::kTruncated},
  };
  for (const Case &c : kCases) {
    FileCheck check = CheckNotebookBytes(c.bytes);
    EXPECT_EQ(check.problem, c.problem) << c.bytes.size();
    // A cause is given exactly when there is a problem.
    EXPECT_EQ(check.cause.empty(), c.problem == FileProblem::kNone) << check.cause;
  }
  EXPECT_EQ(CheckNotebookBytes({0, 0, 2, 0, 3, 0x10}).cause,
            "version word 0x1003: a notebook of a later or another version; only 0x1001 and "
            "0x1002 notebooks can be read");
  EXPECT_EQ(CheckNotebookBytes({0, 0, 2, 0, 2, 0x10, 1, 0, 0, 0}).version, 0x1002);
}

}  // namespace
}  // namespace qpwhost
