// The shared library exports the twenty entry points and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm on the built library through a pipe, gathers the third field of its output lines in a
// set and compares that set with the expected names, so a missing symbol fails as surely as an
// extra one.
TEST(Exports, DynamicSymbolsAreExactlyTheEntryPoints) {
  // The quotes keep a path with spaces one shell word, and 2>&1 sends nm's own messages through
  // the pipe, where they spoil the comparison instead of vanishing.
  const std::string command =
      std::string("nm -D --defined-only '") + QPW_SHARED_LIBRARY_PATH + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), &pclose);
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string address;
    std::string kind;
    std::string name;
    ASSERT_TRUE(static_cast<bool>(fields >> address >> kind >> name)) << line;
    names.insert(name);
  }
  const std::set<std::string> expected = {
      "PxAllocProc",      "PxDoSpecial",        "PxFreeProc",      "PxGetData",     "PxGetInfo",
      "PxGetRtns",        "PxGetSectionData",   "PxLocalDown",     "PxLocalUp",     "PxSetData",
      "PxSetSectionData", "PxSetSoRtn",         "PxSetUser",       "PxStreamClose", "PxStreamOpen",
      "PxStreamRead",     "PxStreamReadRecord", "PxStreamSection", "PxStreamSeek",  "PxStreamTell"};
  EXPECT_EQ(names, expected);
}

}  // namespace
