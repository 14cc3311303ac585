/*
 * Runs FdFile against real temporary files through the read, seek and tell calls of its HostFile,
 * which return 0 when they succeed and hand their result back through a pointer. A file is either
 * opened by path and closed with CloseFdFile, or made around a descriptor with WrapFd, in which
 * case the test closes the descriptor itself. For a wrapped one, ShowWithinPositions gives the
 * size before the first read, and later reads are judged against it. Calls on one file share a
 * position, so their order matters.
 */
#include "host/file/fd_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/classify/file_check.h"

namespace qpwhost {
namespace {

TEST(FdFile, ReadsSeeksAndTellsAFile) {
  char path[] = "/tmp/qpw_fd_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string content(3000, 'x');
  // Marks the first byte after a full 2048-byte read, so the second read and the later seek to
  // 2048 can both be seen to start there.
  content[2048] = 'y';
  ASSERT_EQ(write(fd, content.data(), content.size()), 3000);
  close(fd);

  FdFile file;
  std::string error;
  ASSERT_TRUE(OpenFdFile(path, &file, &error)) << error;
  HostFile *host = &file.host;
  uint8_t buf[2048];
  uint32_t got = 0;
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  EXPECT_EQ(got, 2048u);
  EXPECT_EQ(host->read(host, buf, 2048, &got), 0);
  // What is left is 3000 - 2048 = 952 bytes. A read that meets the end is short but still
  // succeeds.
  EXPECT_EQ(got, 952u);
  EXPECT_EQ(buf[0], 'y');
  uint32_t pos = 0;
  // The second argument says where the offset counts from: 2 is the end of the file, 0 its start.
  EXPECT_EQ(host->seek(host, 2, 0), 0);
  EXPECT_EQ(host->tell(host, &pos), 0);
  EXPECT_EQ(pos, 3000u);
  EXPECT_EQ(host->seek(host, 0, 2048), 0);
  EXPECT_EQ(host->read(host, buf, 1, &got), 0);
  EXPECT_EQ(buf[0], 'y');
  EXPECT_EQ(FdFileError(file), "");
  // A position before the start is refused. This comes after the check for an empty error text, as
  // the failure leaves its message in the file.
  EXPECT_NE(host->seek(host, 0, -1), 0);
  EXPECT_EQ(FdFileError(file).rfind("seek failed: ", 0), 0u) << FdFileError(file);
  CloseFdFile(&file);
  EXPECT_EQ(file.fd, -1);
  unlink(path);
}

TEST(FdFile, OpenNamesThePathAndTheCause) {
  FdFile file;
  std::string error;
  EXPECT_FALSE(OpenFdFile("/nonexistent/notebook.qpw", &file, &error));
  EXPECT_EQ(error, "/nonexistent/notebook.qpw: No such file or directory");
  EXPECT_EQ(file.fd, -1);
}

// A file larger than the library's positions reach (sparse: no disk taken)
// is shown to it up to kMaxNotebookBytes: reads end there, and its end is there.
TEST(FdFile, AFileBeyondThePositionsEndsWhereTheyDo) {
  char path[] = "/tmp/qpw_fd_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const uint64_t size = uint64_t{5} << 30;
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  FdFile file = WrapFd(fd);
  ShowWithinPositions(size, &file);
  HostFile *host = &file.host;
  uint8_t buf[2048];
  uint32_t got = 0;
  uint32_t pos = 0;
  EXPECT_EQ(host->seek(host, 2, -100), 0);
  EXPECT_EQ(host->tell(host, &pos), 0);
  EXPECT_EQ(pos, kMaxNotebookBytes - 100);
  EXPECT_EQ(host->read(host, buf, sizeof buf, &got), 0);
  // The buffer asks for 2048 bytes, but only 100 lie before the end shown, though the file on disk
  // goes on far beyond it.
  EXPECT_EQ(got, 100u);
  EXPECT_EQ(host->read(host, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(file.cut);  // read to the end it was shown
  EXPECT_EQ(FdFileError(file), "");
  close(fd);
  unlink(path);
}

// A read that ends short of the size the file had is where it was cut.
TEST(FdFile, AReadShortOfTheSizeExpectedIsACut) {
  char path[] = "/tmp/qpw_fd_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5000), 0);
  FdFile file = WrapFd(fd);
  ShowWithinPositions(5000, &file);
  // Shortens the file after its size was given, as happens when something else cuts it during a
  // reading.
  ASSERT_EQ(ftruncate(fd, 3000), 0);
  HostFile *host = &file.host;
  uint8_t buf[2048];
  uint32_t got = 0;
  EXPECT_EQ(host->read(host, buf, sizeof buf, &got), 0);
  // The first 2048 bytes are still there, so nothing shows yet. The next read stops at 3000, short
  // of the 5000 expected, and that sets cut and cutAt.
  EXPECT_FALSE(file.cut);
  EXPECT_EQ(host->read(host, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 952u);
  EXPECT_TRUE(file.cut);
  EXPECT_EQ(file.cutAt, 3000u);
  close(fd);
  unlink(path);
}

}  // namespace
}  // namespace qpwhost
