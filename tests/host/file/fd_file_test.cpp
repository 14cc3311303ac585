#include "host/file/fd_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qpwhost {
namespace {

TEST(FdFile, ReadsSeeksAndTellsAFile) {
  char path[] = "/tmp/qpw_fd_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string content(3000, 'x');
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
  EXPECT_EQ(got, 952u);
  EXPECT_EQ(buf[0], 'y');
  uint32_t pos = 0;
  EXPECT_EQ(host->seek(host, 2, 0), 0);
  EXPECT_EQ(host->tell(host, &pos), 0);
  EXPECT_EQ(pos, 3000u);
  EXPECT_EQ(host->seek(host, 0, 2048), 0);
  EXPECT_EQ(host->read(host, buf, 1, &got), 0);
  EXPECT_EQ(buf[0], 'y');
  EXPECT_EQ(FdFileError(file), "");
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

}  // namespace
}  // namespace qpwhost
