// qpw_resume_ratio [ORIGINALS [SAMPLE [WORST]]]: the resume check against a straight
// read of the same notebook, on the damaged copies the tests' damage
// generator makes of small random notebooks (ORIGINALS of them, 100 by
// default; and of SAMPLE when given), each run in this process: prints the
// largest ratio of the check's time to the straight read's (a CSV form of
// every sheet written to nowhere) over all of them and over those whose
// straight read takes 5 ms or more (where reading outweighs the check's fixed
// cost: its temporary file, its opens), the longest check, and the notebooks
// they were found on (the one of the largest ratio of the long reads kept as
// WORST when given).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "builder/damage.h"
#include "builder/random_notebook.h"
#include "host/check/check_resume.h"
#include "host/read/read_from.h"
#include "host/write/forms.h"
#include "qpwfilter.h"

namespace {

using Clock = std::chrono::steady_clock;

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The fastest of a few straight reads of the notebook at `path` into CSV.
double StraightRead(const qpwhost::FilterApi &api, const std::string &path) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    NullBuffer nothing;
    std::ostream out(&nothing);
    std::unique_ptr<qpwhost::Writer> csv = qpwhost::FindForm("csv")->stream(out, {});
    const Clock::time_point start = Clock::now();
    qpwhost::ReadFrom(api, qpwhost::Source::Path(path), {}, {csv.get()});
    best = std::min(best, Seconds(start));
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const int originals = argc > 1 ? std::atoi(argv[1]) : 100;
  std::vector<qpwb::ByteVector> notebooks;
  if (argc > 2) {
    std::ifstream sample(argv[2], std::ios::binary);
    notebooks.emplace_back(std::istreambuf_iterator<char>(sample),
                           std::istreambuf_iterator<char>());
  }
  for (int seed = 1; seed <= originals; ++seed) {
    qpwb::RandomOptions options;
    options.maxSheets = 1 + seed % 3;
    options.maxColumns = 1 + seed % 6;
    options.maxRows = 2 + seed % 9;
    options.graphs = seed % 3;
    notebooks.push_back(qpwb::MakeRandomNotebook(static_cast<uint32_t>(seed), options).bytes);
  }
  const qpwhost::FilterApi api = qpwhost::FilterApiFromGetRtns(&PxGetRtns);
  char folder[] = "/tmp/qpw-resume-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::string path = std::string(folder) + "/damaged.qpw";
  constexpr double kLongRead = 0.005;
  double worstRatio = 0, worstLongRatio = 0, worstTime = 0;
  std::string ratioAt, longRatioAt, timeAt;
  size_t checked = 0;
  uint32_t seed = 1;
  for (size_t n = 0; n < notebooks.size(); ++n) {
    for (const qpwb::ByteVector &damaged : qpwb::Damage(notebooks[n], seed++)) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char *>(damaged.data()),
                 static_cast<std::streamsize>(damaged.size()));
      const qpwhost::ReadResult head = qpwhost::CheckSource(qpwhost::Source::Path(path), {});
      if (head.status != qpwhost::ReadStatus::kComplete) {
        continue;  // never given to the library
      }
      const double straight = StraightRead(api, path);
      const Clock::time_point start = Clock::now();
      qpwhost::CheckResume(api, path, head.fileId, 0, 255);
      const double check = Seconds(start);
      ++checked;
      const std::string what = "notebook " + std::to_string(n) + ", damage seed " +
                               std::to_string(seed - 1) + " (" + std::to_string(damaged.size()) +
                               " bytes)";
      const std::string times =
          what + ": " + std::to_string(check) + " s against " + std::to_string(straight) + " s";
      if (check / straight > worstRatio) {
        worstRatio = check / straight;
        ratioAt = times;
      }
      if (straight >= kLongRead && check / straight > worstLongRatio) {
        worstLongRatio = check / straight;
        longRatioAt = times;
        if (argc > 3) {
          std::ofstream(argv[3], std::ios::binary)
              .write(reinterpret_cast<const char *>(damaged.data()),
                     static_cast<std::streamsize>(damaged.size()));
        }
      }
      if (check > worstTime) {
        worstTime = check;
        timeAt = times;
      }
    }
  }
  unlink(path.c_str());
  rmdir(folder);
  std::printf("%zu damaged notebooks checked\n", checked);
  std::printf("largest ratio to the straight read: %.1f (%s)\n", worstRatio, ratioAt.c_str());
  std::printf("largest ratio where the straight read takes 5 ms or more: %.1f (%s)\n",
              worstLongRatio, longRatioAt.c_str());
  std::printf("longest check: %.3f s (%s)\n", worstTime, timeAt.c_str());
  return 0;
}
