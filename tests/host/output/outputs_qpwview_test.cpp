// qpwview's outputs as a user meets them: written whole or not at all on a
// full device or file system, under a signal, into a read-only folder; never
// over an input; the same bytes for the same notebook; standard output
// checked in every mode; text that cannot act on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "builder/notebook_builder.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

using Args = std::vector<std::string>;

const std::string kSample = QPW_SAMPLE_PATH;

// Hands the path back so that a notebook can be written and named in one expression.
std::string Write(const std::string &path, const std::vector<uint8_t> &bytes) {
  WriteFileBytes(path, bytes);
  return path;
}

void Put(const std::string &path, const std::string &text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// One sheet named Data with the given cells, in the order the builder needs: header, sheet,
// trailer, end of file.
std::vector<uint8_t> Notebook(const std::vector<qpwb::Cell> &cells) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).AddSheet({0, "Data", cells}).Trailer().Eof();
  return nb.Bytes();
}

// A notebook whose every form is far larger than a pipe holds.
std::vector<uint8_t> LargeNotebook() {
  std::vector<qpwb::Cell> cells;
  // 3000 rows of 8 columns make 24000 labels a sheet, up to "cell 23999", and two sheets hold
  // them. A Linux pipe holds 64 KiB by default, so a writer with no reader blocks long before the
  // end.
  for (uint16_t row = 0; row < 3000; ++row) {
    for (uint8_t col = 0; col < 8; ++col) {
      cells.push_back(qpwb::Label(col, row, "cell " + std::to_string(row * 8 + col)));
    }
  }
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw)
      .AddSheet({0, "One", cells})
      .AddSheet({1, "Two", cells})
      .Trailer()
      .Eof();
  return nb.Bytes();
}

// Every name in a folder and below it, with each file's bytes.
std::vector<std::string> Tree(const std::string &dir) {
  // A folder gives an entry such as "/out/nb0/" and a file "/out/nb0/sheet-01.csv=earlier". Paths
  // are cut at dir, so trees under different temporary folders compare equal, and sorting removes
  // the iterator's order. Comparing two trees thus finds added, lost and changed files at once.
  std::vector<std::string> tree;
  for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string path = e.path().string();
    tree.push_back(path.substr(dir.size()) +
                   (e.is_regular_file() ? "=" + ReadFileText(path) : std::string("/")));
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

struct Launch {
  // The tests also pass a device such as /dev/full here. Its text is then not collected.
  std::string stdoutPath;  // "" for a file of the runner's own; "closed" for none
  rlim_t fileSize = 0;     // RLIMIT_FSIZE, SIGXFSZ ignored (0: none)
  std::vector<std::string> env{};
};

// qpwview with its stdout where `setup` says, stderr and stdout (when a
// file of its own) collected.
ProgramRun RunWith(const Args &args, const Launch &setup) {
  const std::string dir = MakeTempDir();
  const std::string outPath = setup.stdoutPath.empty() ? dir + "/out" : setup.stdoutPath;
  const std::string errPath = dir + "/err";
  std::vector<std::string> argv = {QPWVIEW_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  // The pointers are taken after argv is complete: growing the vector would move the strings and
  // leave earlier pointers dangling. execv needs the null at the end.
  std::vector<char *> cargv;
  for (std::string &a : argv) {
    cargv.push_back(a.data());
  }
  cargv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Both files are opened before descriptor 1 is closed, because open takes the lowest free
    // number and would otherwise fill the gap that the closed case wants to leave.
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    dup2(err, 2);
    dup2(in, 0);
    if (setup.stdoutPath == "closed") {
      close(1);
    } else {
      dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    }
    if (setup.fileSize != 0) {
      // An ignored signal and a resource limit both survive execv. With SIGXFSZ ignored, a write
      // past the limit fails with "File too large" and does not kill the program, so its error
      // handling can be tested.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{setup.fileSize, setup.fileSize};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string &e : setup.env) {
      // putenv keeps the pointer it is given and makes no copy; the strings in setup last until
      // execv, which is long enough.
      putenv(const_cast<char *>(e.c_str()));
    }
    execv(cargv[0], cargv.data());
    // 127 is the shell's code for a command that could not be run, which keeps it apart from the
    // program's own 1 and 2.
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  // A program ended by a signal leaves exitCode at its initial value.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  // A given path is not read back: /dev/full, for one, yields zero bytes without end.
  if (setup.stdoutPath.empty()) {
    run.out = ReadFileText(outPath);
  }
  run.err = ReadFileText(errPath);
  return run;
}

// Short outputs such as --version may sit in a buffer until the program ends, so a full device can
// show up as late as the last flush. Each mode must still check that flush, exit with 2 and print
// one line, even with two notebooks.
TEST(StandardOutput, EveryModeFailsOnAFullDeviceOrClosedOutput) {
  const Args modes[] = {{"--help"},
                        {"--version"},
                        {"--list", kSample},
                        {"--check-resume", kSample},
                        {"--trace", kSample},
                        {kSample},
                        {"--format", "csv", "--sheet", "1", kSample},
                        {"--format", "json", kSample},
                        {"--format", "cells", kSample},
                        {"--format", "html", kSample},
#ifdef QPW_HAVE_XLSX
                        {"--xlsx", "-", kSample},
#endif
                        {"--format", "json", kSample, kSample}};
  for (const Args &args : modes) {
    SCOPED_TRACE(args.front());
    // Opening /dev/full succeeds and the writes fail; in the closed case below there is no
    // descriptor to write to. The two causes in the messages tell these paths apart.
    ProgramRun full = RunWith(args, {"/dev/full"});
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_EQ(full.err, "qpwview: standard output: cannot be written: No space left on device\n");
    ProgramRun closed = RunWith(args, {"closed"});
    EXPECT_EQ(closed.exitCode, 2);
    EXPECT_EQ(closed.err, "qpwview: standard output: cannot be written: Bad file descriptor\n");
  }
}

// A small file system that is full: a tmpfs the test mounts where the
// machine lets it, else the process's file size limit.
struct FullPlace {
  std::string dir;
  bool mounted = false;
  rlim_t limit = 0;
  const char *cause = nullptr;

  // Mounting needs privileges, so its failure is expected and picks the other method. The cause
  // follows the choice, since a full tmpfs and a file size limit give different system messages. A
  // limit of 0 tells RunWith to set none.
  FullPlace() {
    dir = MakeTempDir() + "/full";
    std::filesystem::create_directory(dir);
    mounted = mount("qpwview-test", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    cause = mounted ? "No space left on device" : "File too large";
    limit = mounted ? 0 : 64;
  }
  ~FullPlace() {
    if (mounted) {
      // A detached unmount works even while something still holds the folder, so the mount does
      // not outlive the test.
      umount2(dir.c_str(), MNT_DETACH);
    }
  }
  // Takes what room is left.
  void Fill() const {
    // Under the size limit there is no shared room to use up.
    if (!mounted) {
      return;
    }
    const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'f');
    // A short write still counts as progress; the loop ends when a write fails because no room is
    // left.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }
};

TEST(FullFileSystem, EveryFormFailsNamingItsFileAndLeavesTheEarlierOutputs) {
  struct Case {
    Args args;          // before the notebooks; {dir} stands for the full folder
    std::string named;  // the start of the failing file's path, below it
  };
  const std::vector<Case> cases = {
      {{"--html", "{dir}/page.html"}, "/page.html"},
#ifdef QPW_HAVE_XLSX
      {{"--xlsx", "{dir}/book.xlsx"}, "/book.xlsx"},
#endif
      {{"--format", "csv", "--output", "{dir}/out"}, "/out/"},
      {{"--svg", "{dir}/pictures"}, "/pictures/"},
#ifdef QPW_HAVE_PNG
      {{"--png", "{dir}/pictures"}, "/pictures/"},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.front());
    // One notebook tests the plain failure, three test that the run goes on to the next notebook
    // after one has failed.
    for (size_t notebooks : {size_t{1}, size_t{3}}) {
      // A new place for each round, since the filler of the last one would leave no room for the
      // earlier outputs.
      const FullPlace place;
      const std::string in = MakeTempDir();
      Args args;
      for (const std::string &a : c.args) {
        // Five characters are the length of {dir}, so "{dir}/out" becomes the full folder's path
        // followed by "/out".
        args.push_back(a.rfind("{dir}", 0) == 0 ? place.dir + a.substr(5) : a);
      }
      const bool folder = c.named.back() == '/';
      if (notebooks > 1 && !folder) {
        continue;  // a FILE takes one notebook
      }
      for (size_t i = 0; i < notebooks; ++i) {
        args.push_back(in + "/nb" + std::to_string(i) + ".qpw");
        std::filesystem::copy_file(kSample, args.back());
      }
      // What an earlier conversion left.
      if (folder) {
        // The output folder is the last word before the notebooks. With --format csv --output DIR
        // and three notebooks there are 7 words, and 7 - 3 - 1 = 3 is DIR. The subfolder nb0 is
        // where the first notebook's files would go.
        std::filesystem::create_directories(args[args.size() - notebooks - 1] + "/nb0");
        Put(args[args.size() - notebooks - 1] + "/nb0/sheet-01.csv", "earlier");
      } else {
        Put(args[1], "earlier");
      }
      // Filled after the earlier outputs are in place, which need room themselves, and before the
      // snapshot, so that the filler is part of both trees.
      place.Fill();
      const std::vector<std::string> before = Tree(place.dir);
      ProgramRun run = RunWith(args, {"", place.limit});
      EXPECT_EQ(run.exitCode, 2) << notebooks << run.err;
      // Equal trees show that the earlier outputs are intact and that no temporary stayed behind.
      EXPECT_EQ(Tree(place.dir), before) << notebooks;
      // A line for each notebook, each naming its file and the cause.
      size_t lines = 0;
      for (size_t at = 0; at < run.err.size(); at = run.err.find('\n', at) + 1, ++lines) {
        const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
        // rfind with position 0 tests for a prefix: the line must begin with the path of the
        // output that failed, not with the notebook's.
        EXPECT_EQ(line.rfind("qpwview: " + place.dir + c.named, 0), 0u) << line;
        EXPECT_NE(line.find(std::string(": cannot be written: ") + place.cause), std::string::npos)
            << line;
      }
      // With --output, the run's manifest as well.
      const bool manifest = std::count(c.args.begin(), c.args.end(), "--output") != 0;
      // Three notebooks with --output make four lines, the fourth for the manifest, which lies
      // below the same folder.
      EXPECT_EQ(lines, notebooks + (manifest ? 1 : 0)) << run.err;
    }
  }
}

// A child that writes a big page to a pipe nobody reads stops in the middle
// of its reading: the workbook or the folder is being written then.
TEST(Signals, TermInTheMiddleLeavesTheEarlierOutputs) {
  const std::string dir = MakeTempDir();
  const std::string nb = Write(dir + "/large.qpw", LargeNotebook());
  // Each case pairs an output that must be withheld with one that blocks on the pipe. In the
  // second, /dev/stdout sends the page into the pipe while the csv folder is still being built.
  const std::vector<Args> cases = {
#ifdef QPW_HAVE_XLSX
      {"--xlsx", dir + "/k.xlsx", "--format", "json", nb},
#endif
      {"--format", "csv", "--output", dir + "/out", "--html", "/dev/stdout", nb},
  };
  Put(dir + "/k.xlsx", "earlier");
  std::filesystem::create_directories(dir + "/out/large");
  Put(dir + "/out/large/sheet-01.csv", "earlier");
  for (const Args &args : cases) {
    SCOPED_TRACE(args.front());
    // Taken once the earlier outputs exist. The notebook lies in the same folder, so its bytes are
    // compared as well.
    const std::vector<std::string> before = Tree(dir);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> argv = {QPWVIEW_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    for (std::string &a : argv) {
      cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // Descriptor 1 becomes the pipe's writing end. The reading end is closed in the child,
      // leaving the parent as its one holder.
      dup2(fds[1], 1);
      close(fds[0]);
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    close(fds[1]);
    // Once its first bytes are in the pipe it is reading: it cannot end
    // before the pipe is read.
    int held = 0;
    int status = 0;
    // FIONREAD counts the waiting bytes without taking them, so the pipe can go on filling until
    // the program blocks. The waitpid with WNOHANG ends the loop if the program exits early, and
    // the assertion below then reports it.
    while (held == 0 && ioctl(fds[0], FIONREAD, &held) == 0 &&
           waitpid(pid, &status, WNOHANG) == 0) {
      usleep(1000);
    }
    ASSERT_GT(held, 0) << "the program ended before it wrote";
    kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Closed after the child is gone. Closing it sooner could end the child with SIGPIPE, and the
    // test would no longer show what SIGTERM does.
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(Tree(dir), before);
  }
}

// Exit code 1 marks a command line that is refused, against 2 for a run that failed. The clash has
// to be found before any output is opened, because replacing the file would destroy the notebook.
TEST(OutputIsInput, RefusedBeforeAnythingIsRead) {
  const std::string dir = MakeTempDir();
  const std::string nb = dir + "/nb.qpw";
  std::filesystem::copy_file(kSample, nb);
  // A notebook inner.qpw is converted into out/inner. Here it lies in that very folder, so
  // replacing the folder as a whole would take the notebook with it.
  std::filesystem::create_directories(dir + "/out/inner");
  const std::string inner = dir + "/out/inner/inner.qpw";
  std::filesystem::copy_file(kSample, inner);
  // The link has another name than the notebook but leads to the same file, so a comparison of
  // path texts would miss the clash.
  std::filesystem::create_symlink("nb.qpw", dir + "/link.qpw");
  struct Case {
    Args args;
    std::string err;
  };
  const Case cases[] = {
      {{"--html", nb, nb}, "--html " + nb + " is the notebook " + nb},
      {{"--report", dir + "/link.qpw", nb}, "--report " + dir + "/link.qpw is the notebook " + nb},
      {{"--format", "csv", "--output", dir + "/out", inner},
       "--output " + dir + "/out/inner holds the notebook " + inner},
      // Nothing is below a new output folder, but the report is still an input.
      {{"--format", "csv", "--output", dir + "/new", "--report", dir + "/link.qpw", nb},
       "--report " + dir + "/link.qpw is the notebook " + nb},
#ifdef QPW_HAVE_XLSX
      {{"--xlsx", dir + "/link.qpw", nb}, "--xlsx " + dir + "/link.qpw is the notebook " + nb},
      {{"--html", dir + "/p.html", "--xlsx", dir + "/p.html", nb},
       "--html " + dir + "/p.html and --xlsx " + dir + "/p.html name the same file"},
#endif
  };
  for (const Case &c : cases) {
    ProgramRun run = RunQpwview(c.args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("qpwview: " + c.err, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Both notebooks must still have the sample's bytes after all of the refused runs.
  EXPECT_EQ(ReadFileText(nb), ReadFileText(kSample));
  EXPECT_EQ(ReadFileText(inner), ReadFileText(kSample));
}

#ifdef QPW_HAVE_XLSX
// A workbook named as a pipe or a device goes through it as it stands, and a
// failure there fails the run; the link to the device stays a link.
TEST(DeviceOrPipe, TheWorkbookGoesThroughItOrTheRunFails) {
  const std::string dir = MakeTempDir();
  const std::string pipe = dir + "/book.xlsx";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::atomic<bool> done{false};
  // Opening a FIFO for reading blocks until a writer opens it, and the program blocks in turn
  // until there is a reader. Hence the reader runs in its own thread, started first.
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
    done = true;
  });
  ProgramRun run = RunQpwview({"--xlsx", pipe, "--format", "json", kSample});
  // Released by a writer of our own where the program never opened the pipe.
  while (!done) {
    // Without a reader a non-blocking open for writing fails at once, so this cannot hang. When it
    // succeeds, closing it again gives the waiting reader an end of file.
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      close(writer);
    }
    std::this_thread::yield();
  }
  // The join comes before received is looked at, since the other thread fills that string.
  reader.join();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // A workbook is a ZIP archive and begins with the local header mark PK 3 4. Finding it at the
  // start shows that the pipe carried the workbook itself.
  EXPECT_EQ(received.rfind("PK\x03\x04", 0), 0u) << received.size() << " bytes";

  const std::string full = dir + "/full.xlsx";
  std::filesystem::create_symlink("/dev/full", full);
  run = RunQpwview({"--xlsx", full, "--format", "json", kSample});
  EXPECT_EQ(run.exitCode, 2);
  // The message names the link as the user gave it and not the device behind it.
  EXPECT_EQ(run.err, "qpwview: " + full + ": cannot be written: No space left on device\n");
  EXPECT_TRUE(std::filesystem::is_symlink(full));
}
#endif

// A symbolic link to a file still to be made stays a link: the file is made
// where it points, or the run fails where that cannot be.
TEST(Links, ALinkToAFileNotYetMadeStaysALink) {
  const std::string dir = MakeTempDir();
  std::filesystem::create_directory(dir + "/there");
  std::filesystem::create_symlink("there/page.html", dir + "/page.html");
  // chain.html leads to page.html, which leads to there/page.html. Following a single link would
  // replace page.html with a regular file.
  std::filesystem::create_symlink("page.html", dir + "/chain.html");
  std::filesystem::create_symlink("nowhere/page.html", dir + "/lost.html");
  ProgramRun run = RunQpwview({"--html", dir + "/chain.html", "--format", "json", kSample});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileText(dir + "/there/page.html").rfind("<!DOCTYPE html>", 0), 0u);
  run = RunQpwview({"--html", dir + "/lost.html", "--format", "json", kSample});
  // The folder nowhere does not exist and is not created for the link's sake; the run fails,
  // naming the link.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "qpwview: " + dir + "/lost.html: cannot be written: No such file or directory\n");
  for (const char *link : {"/page.html", "/chain.html", "/lost.html"}) {
    // is_symlink looks at the name itself without following it, so it holds for lost.html too,
    // whose target is missing.
    EXPECT_TRUE(std::filesystem::is_symlink(dir + link)) << link;
  }
}

TEST(RefusedNotebook, LeavesEveryEarlierOutput) {
  const std::string dir = MakeTempDir();
  const std::string bad = dir + "/bad.qpw";
  Put(bad, "no notebook at all");
  Put(dir + "/page.html", "earlier");
  Put(dir + "/book.xlsx", "earlier");
  std::filesystem::create_directories(dir + "/out/bad");
  // out/bad is the folder a successful conversion of bad.qpw would have replaced.
  Put(dir + "/out/bad/sheet-01.csv", "earlier");
  const std::vector<std::string> before = Tree(dir);
  Args args = {"--html", dir + "/page.html", "--format", "csv", "--output", dir + "/out", bad};
#ifdef QPW_HAVE_XLSX
  // Put in front, because the notebook has to stay the last word.
  args.insert(args.begin(), {"--xlsx", dir + "/book.xlsx"});
#endif
  ProgramRun run = RunQpwview(args);
  EXPECT_EQ(run.exitCode, 2);
  // The run's manifest accounts for the notebook; nothing else changed.
  std::vector<std::string> after = Tree(dir);
  // Entries that begin with /out/manifest are dropped from the second tree, since the run may add
  // them. What remains must match the first tree exactly, so a leftover temporary would show.
  after.erase(std::remove_if(after.begin(), after.end(),
                             [](const std::string &e) { return e.rfind("/out/manifest", 0) == 0; }),
              after.end());
  EXPECT_EQ(after, before);
}

TEST(ReadOnlyFolder, EveryFileThatCannotBeMadeFailsTheRun) {
  const std::string dir = MakeTempDir() + "/ro";
  std::filesystem::create_directory(dir);
  // Permissions do not stop root: a read-only mount does.
  const bool mounted = mount("qpwview-test", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (mounted) {
    mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
  } else if (geteuid() != 0) {
    chmod(dir.c_str(), 0555);
  } else {
    GTEST_SKIP() << "root without mounts: no folder refuses a file";
  }
  const Args cases[] = {
      {"--format", "csv", "--output", dir, "--graph", "1", kSample},
      {"--svg", dir, kSample},
      {"--html", dir + "/page.html", kSample},
#ifdef QPW_HAVE_XLSX
      {"--xlsx", dir + "/book.xlsx", kSample},
#endif
  };
  for (const Args &args : cases) {
    ProgramRun run = RunQpwview(args);
    EXPECT_EQ(run.exitCode, 2) << args.front();
    // The slash after dir demands the name of a file below the folder, not merely the folder.
    EXPECT_EQ(run.err.rfind("qpwview: " + dir + "/", 0), 0u) << run.err;
    // Just the word "cannot" is asked for, since the system's cause differs between a read-only
    // mount and missing permission.
    EXPECT_NE(run.err.find("cannot"), std::string::npos) << run.err;
  }
  if (mounted) {
    // Unmounted here so that the read-only folder does not stay in the system after the test.
    umount2(dir.c_str(), MNT_DETACH);
  }
}

// A notebook's folder holds what its last conversion wrote, nothing of an
// earlier, larger one.
TEST(Folders, AnEarlierConversionIsReplacedAsAWhole) {
  const std::string dir = MakeTempDir();
  // Two of the names, sheet-09.csv and graph-09.svg, lie beyond what the sample yields, 4 sheets
  // and 5 graphs, and must vanish. The other two are written again and must be new.
  for (const char *earlier : {"/csv/sample/sheet-09.csv", "/csv/sample/sections.csv",
                              "/svg/sample/graph-09.svg", "/svg/sample/graph-01.svg"}) {
    std::filesystem::create_directories(std::filesystem::path(dir + earlier).parent_path());
    Put(dir + earlier, "earlier");
  }
  ProgramRun run = RunQpwview(
      {"--quiet", "--format", "csv", "--output", dir + "/csv", "--svg", dir + "/svg", kSample});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto names = [](const std::string &folder) {
    std::vector<std::string> found;
    for (const auto &e : std::filesystem::directory_iterator(folder)) {
      found.push_back(e.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(dir + "/csv/sample"),
            (std::vector<std::string>{"sections.csv", "sheet-01.csv", "sheet-02.csv",
                                      "sheet-03.csv", "sheet-04.csv"}));
  EXPECT_EQ(names(dir + "/svg/sample"),
            (std::vector<std::string>{"graph-01.svg", "graph-02.svg", "graph-03.svg",
                                      "graph-04.svg", "graph-05.svg"}));
  // The list of names alone cannot show that graph-01.svg was rewritten, so its text is checked
  // too.
  EXPECT_NE(ReadFileText(dir + "/svg/sample/graph-01.svg"), "earlier");
  // The manifest belongs to the run and lies beside the notebook's folder, where replacing that
  // folder does not touch it.
  EXPECT_EQ(names(dir + "/csv"), (std::vector<std::string>{"manifest.jsonl", "sample"}));
}

TEST(Reproducible, TwoConversionsGiveTheSameBytes) {
  const std::string dir = MakeTempDir();
  const std::string nb = dir + "/nb.qpw";
  std::filesystem::copy_file(kSample, nb);
  // The workbook's time is the notebook's, or SOURCE_DATE_EPOCH's.
  const utimbuf times{1000000000, 1000000000};
  ASSERT_EQ(utime(nb.c_str(), &times), 0);
  std::vector<std::string> runs;
  // The first round takes the time from the notebook file, set to 1000000000. The second gets the
  // same number from the environment while the file's own time is now. Equal bytes therefore show
  // both that the time is fixed and that the variable wins.
  for (const char *epoch : {"", "SOURCE_DATE_EPOCH=1000000000"}) {
    const std::string out = MakeTempDir();
    Launch setup;
    if (*epoch != 0) {
      setup.env.push_back(epoch);
      // A null pointer sets the file's times to the present moment.
      ASSERT_EQ(utime(nb.c_str(), nullptr), 0);  // now: not what the workbook says
    }
    Args every = {"--quiet", "--format",   "csv",    "--output",        out + "/csv",
                  "--svg",   out + "/svg", "--html", out + "/page.html"};
#ifdef QPW_HAVE_PNG
    every.insert(every.end(), {"--png", out + "/png"});
#endif
#ifdef QPW_HAVE_XLSX
    every.insert(every.end(), {"--xlsx", out + "/book.xlsx"});
#endif
    every.push_back(nb);
    ProgramRun run = RunWith(every, setup);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string all;
    for (const std::string &entry : Tree(out)) {
      // For the manifest the entry is cut to the folder in front of its name, "/csv/", which
      // leaves its bytes out of the comparison. Other entries lack that mark, find gives npos, and
      // substr keeps them whole.
      all += entry.substr(0, entry.find("manifest.jsonl=")) + "\n";
    }
    runs.push_back(all);
    // The forms that go to standard output are added to the same string; the empty one is the
    // default text form.
    for (const Args &form : {Args{"--format", "json"}, Args{"--format", "cells"}, Args{}}) {
      Args args = form;
      args.push_back(nb);
      runs.back() += RunWith(args, setup).out;
    }
  }
  // Joined into one string per round, so a single differing byte in any compared form fails here.
  EXPECT_EQ(runs[0], runs[1]);
}

#ifdef QPW_HAVE_XLSX
TEST(Reproducible, TheFirstSecondsOf1970StayFixed) {
  // libxlsxwriter reads a time of 0 as "now": such a workbook would change
  // from run to run.
  const std::string out = MakeTempDir() + "/book.xlsx";
  Launch setup;
  setup.env.push_back("SOURCE_DATE_EPOCH=0");
  ProgramRun run = RunWith({"--quiet", "--xlsx", out, kSample}, setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The creation time is inside the archive, in docProps/core.xml, so Python's zipfile unpacks
  // that one part.
  ProgramRun core =
      RunProgram({"/usr/bin/python3", "-c",
                  "import sys, zipfile; "
                  "print(zipfile.ZipFile(sys.argv[1]).read('docProps/core.xml').decode())",
                  out});
  ASSERT_EQ(core.exitCode, 0) << core.err;
  // The epoch 0 comes out as second 1, the nearest time that the library does not take for "now".
  EXPECT_NE(core.out.find(">1970-01-01T00:00:01Z<"), std::string::npos) << core.out;
}
#endif

TEST(StandardInput, CheckedFromItsHeadAndBounded) {
  const std::string sample = ReadFileText(kSample);
  const std::vector<uint8_t> bytes(sample.begin(), sample.end());
  // A pipe does not tell its length beforehand, so the limit has to be noticed while reading. The
  // sample is longer than 100 bytes.
  ProgramRun over = RunQpwviewPiped({"--max-input", "100", "-"}, bytes);
  EXPECT_EQ(over.exitCode, 2);
  EXPECT_EQ(over.err,
            "qpwview: -: standard input holds more than 100 bytes, the most --max-input lets it "
            "hold\n");
  // Ten bytes that start like a ZIP archive are enough to refuse the input by its first record.
  ProgramRun head = RunQpwviewPiped({"-"}, {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(head.exitCode, 2);
  EXPECT_EQ(head.err, "qpwview: -: not a notebook: it does not begin with a file-header record\n");
  // The same bytes pass under a limit with the suffix K. Q in the last case is no such suffix,
  // which makes it a usage error with code 1.
  ProgramRun whole = RunQpwviewPiped({"--max-input", "6K", "--format", "csv", "-"}, bytes);
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  ProgramRun bad = RunQpwview({"--max-input", "12Q", kSample});
  EXPECT_EQ(bad.exitCode, 1);
}

TEST(EscapeFormulas, LabelsThatWouldRunGetAQuote) {
  // The labels begin with =, +, -, @ and a tab, which a spreadsheet may take as the start of a
  // formula. The number -5 and the plain label are there to show what must stay as it is.
  const std::string nb = Write(
      MakeTempDir() + "/f.qpw",
      Notebook({qpwb::Label(0, 0, "=cmd|' /C calc'!A0"), qpwb::Label(1, 0, "+1"),
                qpwb::Label(2, 0, "-x"), qpwb::Label(3, 0, "@SUM(A1)"), qpwb::Label(4, 0, "\tx"),
                qpwb::Int(5, 0, -5), qpwb::Label(6, 0, "plain, \"text\"")}));
  EXPECT_EQ(RunQpwview({"--format", "csv", nb}).out,
            "=cmd|' /C calc'!A0,+1,-x,@SUM(A1),\tx,-5,\"plain, \"\"text\"\"\"\r\n");
  // The quote goes in front of the five labels. The number -5 keeps its bare minus, because it is
  // a value and not text.
  EXPECT_EQ(RunQpwview({"--format", "csv", "--escape-formulas", nb}).out,
            "'=cmd|' /C calc'!A0,'+1,'-x,'@SUM(A1),'\tx,-5,\"plain, \"\"text\"\"\"\r\n");
  const std::string out = MakeTempDir() + "/out";
  ASSERT_EQ(RunQpwview({"--format", "csv", "--output", out, "--escape-formulas", nb}).exitCode, 0);
  // The first 20 characters are the first field with its added quote and the comma after it, so
  // files get the same treatment as standard output.
  EXPECT_EQ(ReadFileText(out + "/f/sheet-01.csv").substr(0, 20), "'=cmd|' /C calc'!A0,");
  // The option belongs to csv; with the default text form it is a usage error.
  EXPECT_EQ(RunQpwview({"--escape-formulas", nb}).exitCode, 1);
}

// What a terminal shows of a hostile label: the escape sequence that would
// set its clipboard, escaped; a pipe gets the bytes.
TEST(Terminal, ControlCharactersAreShownEscaped) {
  const std::string label =
      "a\x1b]52;c;aGk=\a\xe2\x80\xae"
      "b";
  const std::string nb = Write(MakeTempDir() + "/t.qpw", Notebook({qpwb::Label(0, 0, label)}));
  // Standard output is not a terminal here, so the label must arrive byte for byte, for another
  // program to read.
  EXPECT_EQ(RunQpwview({"--encoding", "UTF-8", "--format", "csv", nb}).out, label + "\r\n");
  for (const char *form : {"csv", "text"}) {
    int master = -1;
    std::vector<std::string> argv = {QPWVIEW_PATH, "--encoding", "UTF-8", "--format", form, nb};
    std::vector<char *> cargv;
    for (std::string &a : argv) {
      cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);
    // forkpty gives the child a terminal of its own as standard output, which is what makes the
    // program choose the escaped form.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execv(cargv[0], cargv.data());
      _exit(127);
    }
    std::string shown;
    char buffer[4096];
    // On Linux the read fails with an error once the child has closed its side, rather than
    // returning 0; a test for more than 0 ends the loop either way. Reading comes before waitpid,
    // since a child with more text than the terminal buffers would wait for a reader.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
      shown.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    // Neither the escape byte nor the right-to-left override may come through raw, in either form.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << form;
    EXPECT_EQ(shown.find("\xe2\x80\xae"), std::string::npos) << form;
    // The text table shows control characters as spaces of its own.
    EXPECT_NE(shown.find(std::string(form) == "csv" ? "a\\033]52;c;aGk=\\a\\u202eb"
                                                    : "a ]52;c;aGk= \\u202eb"),
              std::string::npos)
        << form << shown;
  }
}

TEST(Messages, NamesAndOptionsAreShownEscaped) {
  const std::string dir = MakeTempDir();
  struct Case {
    Args args;
    std::string err;
  };
  // Names and options are echoed in messages, so a raw line break could pass for a second message
  // and \x1b[2J would clear the screen. Options can be shortened to a clear prefix: --pa fits both
  // --pause and --part, and the message has to list the two.
  const Case cases[] = {
      {{dir + "/a\nb\x1b[2J.qpw"}, "qpwview: " + dir + "/a\\nb\\033[2J.qpw: no such file\n"},
      {{"--list=yes", kSample},
       "qpwview: --list takes no value (given as '--list=yes') (qpwview --help lists the "
       "options)\n"},
      {{"-\x12", kSample}, "qpwview: unknown option -\\022 (qpwview --help lists the options)\n"},
      {{"--pa", kSample},
       "qpwview: option '--pa' is ambiguous; possibilities: '--pause' '--part' (qpwview --help "
       "lists the options)\n"},
      {{"--nope\x1b", kSample},
       "qpwview: unknown option --nope\\033 (qpwview --help lists the options)\n"},
  };
  for (const Case &c : cases) {
    ProgramRun run = RunQpwview(c.args);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace qpwhost
