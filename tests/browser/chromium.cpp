/*
 * Finds a Chromium executable, makes a scratch directory and runs the browser once per call as a
 * child process. The child's output goes to files instead of pipes, so the parent only polls for
 * the exit and reads both files afterwards. A run counter keeps the profiles and output files of
 * successive runs in one work directory apart.
 */
#include "chromium.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace browsertest {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(90);

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string FindChromium() {
  const char *path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (const char *name : {"chromium", "chromium-browser"}) {
    // PATH is searched to its end for one name before the next is tried, so a `chromium` in the
    // last directory wins over a `chromium-browser` in the first.
    size_t at = 0;
    while (at <= dirs.size()) {
      size_t end = dirs.find(':', at);
      end = end == std::string::npos ? dirs.size() : end;
      const std::string candidate = dirs.substr(at, end - at) + "/" + name;
      // An empty entry, as between the colons of "/usr/bin::/bin", has end == at and is passed
      // over; its candidate would otherwise be "/chromium".
      if (end > at && access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
      at = end + 1;
    }
  }
  return {};
}

std::string MakeWorkDir() {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qpw-browser-XXXXXX";
  // mkdtemp replaces the X's in the buffer itself, so on success `pattern` holds the real path.
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

ChromiumRun RunChromium(const std::string &chromium, const std::string &workDir,
                        const std::vector<std::string> &extra, const std::string &url) {
  static int runs = 0;
  const std::string tag = workDir + "/run-" + std::to_string(++runs);
  const std::string profile = tag + "-profile";
  const std::string outPath = tag + ".out";
  const std::string errPath = tag + ".err";
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile};
  if (geteuid() == 0) {
    args.push_back("--no-sandbox");  // Chromium refuses to run as root with its sandbox
  }
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(url);

  ChromiumRun run;
  const pid_t pid = fork();
  if (pid < 0) {
    return run;
  }
  if (pid == 0) {
    setpgid(0, 0);  // its own group, so that a timeout ends its helpers too
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) {
      _exit(127);
    }
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv;
    for (std::string &a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed.
    _exit(127);
  }
  // Set on both sides of the fork: whichever process runs first, the group exists before a kill
  // needs it.
  setpgid(pid, pid);
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.finished = true;
      // A browser ended by a signal still counts as finished, with exit code -1.
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      // The negative pid signals the whole group; the blocking waitpid then reaps the browser.
      // `finished` stays false.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

}  // namespace browsertest
