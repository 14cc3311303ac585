/*
 * Checks the table of library entries that the host calls through, filled in two ways: from the
 * PxGetRtns linked into the test, and from a shared library loaded by path. The library member is
 * null for the linked one, set while a loaded one is open and null again once it is unloaded.
 * Sessions over small notebooks built in memory then show that the entries work, with results the
 * library gives for a version that does not fit or a notebook without sheets.
 */
#include "host/library/filter_api.h"

#include <gtest/gtest.h>

#include <string>

#include "builder/notebook_builder.h"
#include "host/file/memory_file.h"
#include "host/session/session.h"
#include "support/notebook_session.h"

namespace qpwhost {
namespace {

TEST(FilterApi, TakesEveryEntryFromTheTable) {
  const FilterApi api = FilterApiFromGetRtns(&PxGetRtns);
  EXPECT_TRUE(FilterApiComplete(api));
  EXPECT_EQ(api.streamOpen, &PxStreamOpen);
  EXPECT_EQ(api.streamSeek, &PxStreamSeek);
  EXPECT_EQ(api.getInfo, &PxGetInfo);
  EXPECT_EQ(api.localUp, &PxLocalUp);
  EXPECT_EQ(api.setSoRtn, &PxSetSoRtn);
  EXPECT_EQ(api.getSectionData, &PxGetSectionData);
  EXPECT_EQ(api.setSectionData, &PxSetSectionData);
  EXPECT_EQ(api.doSpecial, &PxDoSpecial);
  EXPECT_EQ(api.library, nullptr);
  // With no function to ask, the table comes back incomplete, so FilterApiComplete is the test to
  // make before calling through it.
  EXPECT_FALSE(FilterApiComplete(FilterApiFromGetRtns(nullptr)));
}

// The message names the path once, first: a missing file, and a file of the
// build directory that is no library.
TEST(FilterApi, LoadReportsAMissingLibrary) {
  for (const std::string path : {"/nonexistent/libqpwfilter.so", "./CTestTestfile.cmake"}) {
    FilterApi api;
    std::string error;
    EXPECT_FALSE(LoadFilterLibrary(path.c_str(), &api, &error));
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    // Searching from index 1 skips the path at the start, so a loader message that repeats it
    // would be found.
    EXPECT_EQ(error.find(path, 1), std::string::npos) << error;
    // The 2 is for the ": " after the path; something longer must follow, so the cause cannot be
    // empty.
    EXPECT_GT(error.size(), path.size() + 2) << error;
    EXPECT_FALSE(FilterApiComplete(api));
  }
}

// The shared library built beside the tests (ctest runs them in the build directory).
TEST(FilterApi, LoadsTheSharedLibraryAndRunsIt) {
  FilterApi api;
  std::string error;
  ASSERT_TRUE(LoadFilterLibrary("./libqpwfilter.so", &api, &error)) << error;
  EXPECT_TRUE(FilterApiComplete(api));
  EXPECT_NE(api.library, nullptr);
  // A different address shows that the entries come from the loaded copy, not from the library
  // linked into this test.
  EXPECT_NE(api.streamOpen, &PxStreamOpen);
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).Eof();
  MemoryFile file = MakeMemoryFile(nb.Bytes().data(), nb.Bytes().size());
  const SessionResult r = RunSession(api, &file.host, QPW_FILE_ID_QPW6);
  EXPECT_EQ(r.openResult, QPW_ERR_VERSION);
  EXPECT_EQ(r.openInfo[QPW_OPEN_INFO_MAGIC], 121);
  // The library reached the notebook through the host's read call, even though it then refused it.
  EXPECT_GT(file.readCalls, 0u);
  // Comes after the session, since the entries in the table point into the library being unloaded.
  UnloadFilterLibrary(&api);
  EXPECT_EQ(api.library, nullptr);
}

TEST(TraceNotebook, RunsTheLinkedLibrary) {
  qpwb::NotebookBuilder nb;
  nb.Header(qpwb::kVersionQpw).Trailer().Eof();
  const qpwtest::TraceResult refused = qpwtest::TraceNotebook(nb.Bytes(), QPW_FILE_ID_QPW6);
  EXPECT_EQ(refused.openResult, QPW_ERR_VERSION);
  // The refusal comes at the open, before any call that would leave a line in the trace.
  EXPECT_TRUE(refused.lines.empty());
  // File id 0: 1420 for this version word, which accepts it; no sheet follows.
  const qpwtest::TraceResult noSheet = qpwtest::TraceNotebook(nb.Bytes());
  EXPECT_EQ(noSheet.openResult, QPW_ERR_NO_SHEET);
  EXPECT_TRUE(noSheet.session.allocated);
  EXPECT_EQ(noSheet.session.userValueFaults, 0u);
}

}  // namespace
}  // namespace qpwhost
