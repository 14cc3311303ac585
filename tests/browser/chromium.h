// Headless Chromium for the browser tests: found on PATH, started with a
// fresh profile, a time limit and (only when running as root) no sandbox.
#pragma once

#include <string>
#include <vector>

namespace browsertest {

// The path of `chromium` (or `chromium-browser`) on PATH, or "" when absent.
std::string FindChromium();

struct ChromiumRun {
  bool finished = false;  // exited within the time limit
  int exitCode = -1;
  std::string out;  // stdout (--dump-dom writes the page there)
  std::string err;  // stderr (with console messages when logging is on)
};

// Runs `chromium` headless on `url` with `extra` flags, its profile in a new
// directory under `workDir`.
ChromiumRun RunChromium(const std::string &chromium, const std::string &workDir,
                        const std::vector<std::string> &extra, const std::string &url);

// A new empty directory under $TMPDIR (or /tmp).
std::string MakeWorkDir();

}  // namespace browsertest
