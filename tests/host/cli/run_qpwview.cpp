/*
 * Starts a program as a child process, optionally with capped memory and time, and returns its
 * exit code and both output streams. The Run functions fill in defaults and all end in
 * RunProgramPiped. There the child reads stdin from a pipe but writes stdout and stderr to files
 * in a new temporary directory, so the parent can send all the input before it waits without the
 * child blocking on unread output. The directories are kept in one shared list and removed at
 * exit.
 */
#include "run_qpwview.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace qpwhost {

namespace {

std::vector<std::string> &TempDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

void RemoveTempDirs() {
  for (const std::string &dir : TempDirs()) {
    // The error_code overload keeps a directory that cannot be removed from throwing during
    // process exit.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
}

}  // namespace

std::string MakeTempDir() {
  const char *base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/qpwview-test-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) {
    return {};
  }
  // This call builds the static list before atexit registers the handler. Exit works in reverse
  // order, so the handler runs while the list still exists.
  if (TempDirs().empty()) {
    std::atexit(RemoveTempDirs);
  }
  TempDirs().push_back(buf.data());
  return buf.data();
}

void WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ProgramRun RunQpwview(const std::vector<std::string> &args) {
  return RunQpwviewCapped(args, 0, 0);
}

ProgramRun RunQpwviewCapped(const std::vector<std::string> &args, unsigned memoryMb,
                            unsigned seconds) {
  return RunQpwviewPiped(args, {}, memoryMb, seconds);
}

ProgramRun RunQpwviewPiped(const std::vector<std::string> &args, const std::vector<uint8_t> &input,
                           unsigned memoryMb, unsigned seconds) {
  std::vector<std::string> argv = {QPWVIEW_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgramPiped(std::move(argv), input, memoryMb, seconds);
}

ProgramRun RunProgram(std::vector<std::string> argv) {
  return RunProgramPiped(std::move(argv), {}, 0, 0);
}

ProgramRun RunProgramCapped(std::vector<std::string> argv, unsigned memoryMb, unsigned seconds) {
  return RunProgramPiped(std::move(argv), {}, memoryMb, seconds);
}

ProgramRun RunProgramPiped(std::vector<std::string> argv, const std::vector<uint8_t> &input,
                           unsigned memoryMb, unsigned seconds) {
  ProgramRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    return run;
  }
  std::string dir = MakeTempDir();
  std::string outPath = dir + "/stdout";
  std::string errPath = dir + "/stderr";
  std::vector<char *> cargv;
  for (std::string &a : argv) {
    cargv.push_back(a.data());
  }
  cargv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // If the child kept this end, its own stdin would never reach end of file.
    close(pipeFds[1]);
    int in = pipeFds[0];
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      // _exit skips the atexit handlers; a plain exit in the child would delete the parent's
      // temporary directories.
      _exit(127);
    }
    if (memoryMb != 0) {
#ifdef QPW_SANITIZED
      // The sanitizers reserve far more address space than any cap allows.
      const std::string options =
          "allocator_may_return_null=1:soft_rss_limit_mb=" + std::to_string(memoryMb);
      setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
      const rlim_t bytes = static_cast<rlim_t>(memoryMb) << 20;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
#endif
    }
    if (seconds != 0) {
      // The alarm survives execv, and its signal kills the program, which leaves exitCode at -1.
      alarm(seconds);
    }
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(pipeFds[0]);
  for (size_t done = 0; pid > 0 && done < input.size();) {
    ssize_t n = write(pipeFds[1], input.data() + done, input.size() - done);
    if (n <= 0) {
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Closing signals the end of input. It must come before waitpid, or a child reading to the end
  // would never finish.
  close(pipeFds[1]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  run.out = ReadFileText(outPath);
  run.err = ReadFileText(errPath);
  return run;
}

}  // namespace qpwhost
