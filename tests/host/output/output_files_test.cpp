// Files and folders written whole or not at all, and text that cannot act on
// a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "host/output/output_file.h"
#include "host/output/output_folder.h"
#include "host/output/removal.h"
#include "host/show/shown_name.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

// Lists one level, folders included. The order of a directory iterator is unspecified, so the
// names are sorted before they are compared.
std::vector<std::string> Names(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Put(const std::string &path, const std::string &text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Follows one output through its stages: nothing on disk until the stream is asked for, then a
// temporary beside the untouched earlier file, then the new text under the final name with the
// temporary gone.
TEST(OutputFile, AppearsWholeAtCommitAndNeverBefore) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/page.html";
  Put(path, "earlier");
  {
    OutputFile file(path);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"page.html"});  // nothing made yet
    file.stream() << std::string(200000, 'x');
    EXPECT_EQ(ReadFileText(path), "earlier");
    EXPECT_EQ(Names(dir).size(), 2u);  // the temporary beside it
    EXPECT_EQ(file.Commit(), "");
  }
  EXPECT_EQ(ReadFileText(path), std::string(200000, 'x'));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"page.html"});
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The finished file must carry the mode NewFileMode gives, whatever mode the temporary had while
  // it was written.
  EXPECT_EQ(info.st_mode & 0777, NewFileMode());
  // Through a symbolic link: the file it names is replaced, the link stays.
  std::filesystem::create_symlink("page.html", dir + "/link.html");
  // The link's target is relative, so it has to be resolved against the folder of the link and not
  // the working directory.
  OutputFile linked(dir + "/link.html");
  linked.stream() << "linked";
  EXPECT_EQ(linked.Commit(), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.html"));
  EXPECT_EQ(ReadFileText(path), "linked");
}

TEST(OutputFile, TheSharedMemoryFolderHoldsOrdinaryFiles) {
  // /dev/shm is a file system of ordinary files, not one of the device
  // folder's names: an output there is made like any other.
  char dir[] = "/dev/shm/qpwview-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, which is why dir is a writable array and not a
  // pointer to a literal.
  if (mkdtemp(dir) == nullptr) {
    GTEST_SKIP() << "no /dev/shm here";
  }
  const std::string path = std::string(dir) + "/report.jsonl";
  {
    OutputFile file(path);
    file.stream() << "line\n";
    EXPECT_EQ(file.Commit(), "");
  }
  EXPECT_EQ(ReadFileText(path), "line\n");
  std::filesystem::remove_all(dir);
}

TEST(OutputFile, DiscardedOrFailedLeavesTheEarlierFile) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/out.csv";
  Put(path, "earlier");
  {
    OutputFile file(path);
    file.stream() << "new";
    file.Discard();
  }
  {
    // Going out of scope without Commit must have the same effect as Discard, so an early return
    // in a caller cannot leave half a file.
    OutputFile file(path);  // destroyed uncommitted
    file.stream() << "new";
  }
  EXPECT_EQ(ReadFileText(path), "earlier");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.csv"});
  // A temporary that cannot be made raises nothing when the stream is used; the cause is kept and
  // comes back from Commit, which callers therefore have to check.
  OutputFile missing(dir + "/no/such/folder/f.csv");
  missing.stream() << "x";
  EXPECT_EQ(missing.Commit(),
            dir + "/no/such/folder/f.csv: cannot be written: No such file or directory");
}

TEST(OutputFile, FullDeviceIsNamedWithItsCause) {
  // A device is written as it stands, never replaced.
  OutputFile file("/dev/full");
  // One byte fits in a stream buffer, so the device may not refuse it until Commit flushes. The
  // error has to be caught there as well as during writing.
  file.stream() << "x";
  EXPECT_EQ(file.Commit(), "/dev/full: cannot be written: No space left on device");
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  // Still a character device: renaming a temporary over the name would have left a regular file.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// The files of a folder are committed first, into a copy being built, and the folder's own Commit
// then puts that copy in place. Until that second step a reader sees the old folder.
TEST(OutputFolder, ReplacedAsAWholeKeepingSubfolders) {
  const std::string dir = MakeTempDir();
  const std::string out = dir + "/out";
  std::filesystem::create_directories(out + "/other");
  Put(out + "/sheet-01.csv", "old 1");
  Put(out + "/sheet-03.csv", "old 3");
  Put(out + "/other/keep.txt", "kept");
  {
    OutputFolder folder(out, ConversionFileName);
    OutputFile sheet(&folder, "sheet-01.csv");
    sheet.stream() << "new 1";
    ASSERT_EQ(sheet.Commit(), "");
    EXPECT_EQ(ReadFileText(out + "/sheet-01.csv"), "old 1");
    ASSERT_EQ(folder.Commit(), "");
  }
  // sheet-03.csv was not written this time, so it goes with the old folder, while the subfolder is
  // carried across with its contents.
  EXPECT_EQ(Names(out), (std::vector<std::string>{"other", "sheet-01.csv"}));
  EXPECT_EQ(ReadFileText(out + "/sheet-01.csv"), "new 1");
  EXPECT_EQ(ReadFileText(out + "/other/keep.txt"), "kept");
  // Neither the copy nor the old folder may be left behind beside the new one.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out"});
}

TEST(OutputFolder, DiscardedLeavesTheEarlierFolder) {
  const std::string dir = MakeTempDir();
  const std::string out = dir + "/a/b";
  std::filesystem::create_directories(out);
  Put(out + "/sheet-01.csv", "old");
  {
    OutputFolder folder(out, ConversionFileName);
    OutputFile sheet(&folder, "sheet-01.csv");
    sheet.stream() << "new";
    // The file's Commit succeeds, yet without the folder's Commit it never reaches the final
    // folder.
    ASSERT_EQ(sheet.Commit(), "");
  }
  EXPECT_EQ(Names(out), std::vector<std::string>{"sheet-01.csv"});
  EXPECT_EQ(ReadFileText(out + "/sheet-01.csv"), "old");
  EXPECT_EQ(Names(dir + "/a"), std::vector<std::string>{"b"});
}

// The predicate passed in decides which names a conversion may have written. One name outside it,
// here notes.txt, blocks the replacement, so a user's own files are not lost with the folder.
TEST(OutputFolder, AFolderWithOtherFilesIsNotReplaced) {
  const std::string dir = MakeTempDir();
  Put(dir + "/notes.txt", "mine");
  EXPECT_EQ(CheckReplaceable(dir, ConversionFileName),
            dir +
                ": holds notes.txt, which no conversion wrote; the folder is not replaced "
                "(give a new or empty one)");
  OutputFolder folder(dir, ConversionFileName);
  OutputFile sheet(&folder, "sheet-01.csv");
  sheet.stream() << "x";
  // The refusal reaches both levels: a file inside the refused folder fails to commit, and so does
  // the folder.
  EXPECT_NE(sheet.Commit(), "");
  EXPECT_NE(folder.Commit(), "");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(CheckReplaceable(dir + "/notes.txt", ConversionFileName),
            dir + "/notes.txt: not a folder");
}

TEST(ConversionFileName, TheNamesTheFormsWrite) {
  // The last name has the shape of a temporary. Accepting it means that one left by a killed run
  // does not block the next conversion.
  for (const char *name : {"sections.csv", "sheet-01.csv", "sheet-123.csv", "graph-02.svg",
                           "graph-02.png", ".sheet-01.csv.qpwview-AbC123"}) {
    EXPECT_TRUE(ConversionFileName(name)) << name;
  }
  for (const char *name : {"sheet-.csv", "sheet-01.txt", "notes.csv", "graph-x.svg", "a.xlsx"}) {
    EXPECT_FALSE(ConversionFileName(name)) << name;
  }
}

// A child writes into a file and a folder, then is ended by a signal: the
// temporaries go, the earlier file and folder stay.
TEST(Removal, ASignalRemovesWhatIsBeingWritten) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    const std::string dir = MakeTempDir();
    Put(dir + "/page.html", "earlier");
    std::filesystem::create_directories(dir + "/out");
    Put(dir + "/out/sheet-01.csv", "earlier");
    const pid_t pid = fork();
    if (pid == 0) {
      RemoveOnSignals();
      // The child is stopped with outputs in three states: a single file half written, a sheet
      // already committed into an uncommitted folder, and a second sheet still open. The flushes
      // push the text out of the stream buffers, so there are real temporaries to remove.
      OutputFile page(dir + "/page.html");
      page.stream() << "new" << std::flush;
      OutputFolder folder(dir + "/out", ConversionFileName);
      OutputFile sheet(&folder, "sheet-01.csv");
      sheet.stream() << "new" << std::flush;
      sheet.Commit();
      OutputFile sheet2(&folder, "sheet-02.csv");
      sheet2.stream() << "new" << std::flush;
      raise(signo);
      // Reached if the signal did not end the child; the exit is then a normal one and the
      // WIFSIGNALED check below fails.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The child has to die of the signal itself after the clean-up, so that a shell or parent
    // process sees the true cause.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << signo;
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"out", "page.html"}));
    EXPECT_EQ(ReadFileText(dir + "/page.html"), "earlier");
    EXPECT_EQ(Names(dir + "/out"), std::vector<std::string>{"sheet-01.csv"});
    EXPECT_EQ(ReadFileText(dir + "/out/sheet-01.csv"), "earlier");
  }
}

TEST(ShownName, ControlCharactersEscaped) {
  struct Case {
    std::string in, name, terminal;
  };
  const Case cases[] = {
      {"plain café", "plain café", "plain café"},
      {"a\nb\tc\r", "a\\nb\\tc\\r", "a\nb\tc\r"},
      {"\x1b]52;c;SGVsbG8=\a", "\\033]52;c;SGVsbG8=\\a", "\\033]52;c;SGVsbG8=\\a"},
      {"x\x7f\x01", "x\\177\\001", "x\\177\\001"},
      {"caf\xe9.wb2", "caf\\351.wb2", "caf\\351.wb2"},  // Latin-1, not UTF-8
      {"\xc2\x9b"
       "31m",
       "\\u009b31m", "\\u009b31m"},  // C1 CSI
      {"abc\xe2\x80\xae"
       "fdp.exe",
       "abc\\u202efdp.exe", "abc\\u202efdp.exe"},  // RLO
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069", "\\u2066x\\u2069"},
      {"\xed\xa0\x80", "\\355\\240\\200", "\\355\\240\\200"},  // a surrogate
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ShownName(c.in), c.name) << c.in;
    std::string out;
    // The result is the number of input bytes used. With true for the last piece nothing is held
    // back, so it equals the whole length even where the input ends badly.
    EXPECT_EQ(AppendTerminalText(c.in, true, &out), c.in.size());
    EXPECT_EQ(out, c.terminal) << c.in;
  }
  // A sequence cut at the end of a piece waits for the next one.
  std::string out;
  const std::string rlo = "ab\xe2\x80\xae";
  // The piece is a, b and the first byte of a three-byte sequence: 2 bytes are used and the third
  // is left. The caller must offer it again, so the next piece starts at offset 2 and its 3 bytes
  // are used together.
  EXPECT_EQ(AppendTerminalText(rlo.substr(0, 3), false, &out), 2u);
  EXPECT_EQ(AppendTerminalText(rlo.substr(2), false, &out), 3u);
  EXPECT_EQ(out, "ab\\u202e");
}

}  // namespace
}  // namespace qpwhost
