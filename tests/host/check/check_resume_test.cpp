// The resume check on a library whose restore is at fault: the check, bounded
// as it is, still finds the difference, into the same block and a new one.
#include "host/check/check_resume.h"

#include <gtest/gtest.h>

#include <string>

#include "qpwfilter.h"
#include "run_qpwview.h"

namespace qpwhost {
namespace {

// What the faulty restores leave out.
enum class Fault { kNone, kSeek, kSaveData };
Fault gFault = Fault::kNone;

// PxStreamSeek that does nothing when asked: reading goes on from wherever the
// library stood.
int16_t FaultySeek(LocalFile *file, FilterState *state) {
  return gFault == Fault::kSeek ? int16_t{QPW_OK} : PxStreamSeek(file, state);
}

// PxSetData that keeps the block's own save data.
void FaultySetData(const void *src, FilterState *state) {
  if (gFault != Fault::kSaveData) {
    PxSetData(src, state);
  }
}

TEST(CheckResume, FindsARestoreThatDoesNotRestore) {
  FilterApi api = FilterApiFromGetRtns(&PxGetRtns);
  api.streamSeek = FaultySeek;
  api.setData = FaultySetData;
  const std::string sample = QPW_SAMPLE_PATH;
  struct Case {
    Fault fault;
    bool differs;
  } const kCases[] = {{Fault::kNone, false}, {Fault::kSeek, true}, {Fault::kSaveData, true}};
  for (const Case &c : kCases) {
    gFault = c.fault;
    const ResumeCheck check = CheckResume(api, sample, QPW_FILE_ID_QPW, 0, 255);
    SCOPED_TRACE(static_cast<int>(c.fault));
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(!check.difference.empty(), c.differs) << check.difference;
    EXPECT_EQ(check.difference.rfind("position saved at break ", 0) == 0, c.differs)
        << check.difference;
  }
  gFault = Fault::kNone;
}

}  // namespace
}  // namespace qpwhost
