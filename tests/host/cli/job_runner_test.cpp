// Work side by side, delivered in input order; the stream pieces it uses.
#include "host/cli/job_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/named_json.h"
#include "host/cli/spill_buffer.h"

namespace qpwhost {
namespace {

// RunInOrder may work on several items at once but must deliver them one by one, in order. Neither
// results nor order has a lock: the runner has to finish item i's work before it delivers i, and
// must not let two deliveries overlap.
TEST(JobRunner, DeliveredInOrderWithinTheWindow) {
  for (unsigned jobs : {1u, 2u, 8u}) {
    const size_t count = 200;
    std::vector<std::string> results(count);
    std::atomic<size_t> delivered{0};
    std::atomic<size_t> farthest{0};
    std::string order;
    RunInOrder(
        count, jobs, 2 * jobs,
        [&](size_t i) {
          results[i] = std::to_string(i * i);
          size_t seen = farthest.load();
          while (i > seen && !farthest.compare_exchange_weak(seen, i)) {
          }
          // Item i may start only once item i - 2 * jobs has been delivered. With 2 jobs the
          // window is 4, so item 4 needs delivered to be at least 1.
          EXPECT_LT(i, delivered.load() + 2 * jobs);
        },
        [&](size_t i) {
          order += results[i] + ",";
          delivered = i + 1;
        });
    std::string expected;
    for (size_t i = 0; i < count; ++i) {
      expected += std::to_string(i * i) + ",";
    }
    EXPECT_EQ(order, expected) << jobs;
  }
}

// Items after 10 may already have run on other threads, but none of them is delivered. Items 0 to
// 9 still are, and the exception reaches the caller with its type kept.
TEST(JobRunner, AFailureEndsTheRunAndIsThrown) {
  std::string order;
  EXPECT_THROW(RunInOrder(
                   50, 4, 8,
                   [](size_t i) {
                     if (i == 10) {
                       throw std::runtime_error("ten");
                     }
                   },
                   [&](size_t i) { order += std::to_string(i) + ","; }),
               std::runtime_error);
  EXPECT_EQ(order, "0,1,2,3,4,5,6,7,8,9,");
}

TEST(SpillBuffer, KeptInOrderPastItsBound) {
  SpillBuffer buffer(100);
  std::ostream out(&buffer);
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    // Every seventh piece is over 300 characters long, so a single write can exceed the whole
    // bound of 100.
    const std::string piece = std::to_string(i) + (i % 7 == 0 ? std::string(300, 'x') : ",");
    out << piece;
    expected += piece;
  }
  std::ostringstream copy;
  // Nothing flushes out first, so CopyTo must also give back what was written last.
  ASSERT_TRUE(buffer.CopyTo(copy)) << buffer.Failure();
  EXPECT_EQ(copy.str(), expected);
}

// A document loses the white space outside its strings and gets the file as its first member, with
// no comma when the object is empty. Lines keep their spacing, and each gets the member after its
// opening brace. Braces and escaped quotes inside strings must not count.
TEST(NamedJson, DocumentOnOneLineAndLinesNamed) {
  struct Case {
    NamedJson form;
    std::string written;
    std::string passed;
  };
  const Case kCases[] = {
      {NamedJson::kDocument, "{\n  \"a\": [1, 2],\n  \"t\": \"x y\\\" }\"\n}\n",
       "{\"file\":\"n.qpw\",\"a\":[1,2],\"t\":\"x y\\\" }\"}\n"},
      {NamedJson::kDocument, "{ }\n", "{\"file\":\"n.qpw\"}\n"},
      {NamedJson::kLines, "{\"sheet\": 1, \"v\": \"{\"}\n{\"sheet\": 2}\n",
       "{\"file\": \"n.qpw\", \"sheet\": 1, \"v\": \"{\"}\n{\"file\": \"n.qpw\", \"sheet\": 2}\n"},
      {NamedJson::kLines, "", ""},
  };
  for (const Case &c : kCases) {
    std::ostringstream target;
    NamedJsonBuffer buffer(target, "\"n.qpw\"", c.form);
    std::ostream out(&buffer);
    // One character at a time, so the buffer has to remember between writes whether it is inside a
    // string or after a backslash.
    for (char ch : c.written) {
      out << ch;
    }
    buffer.Finish();
    EXPECT_EQ(target.str(), c.passed) << c.written;
  }
}

}  // namespace
}  // namespace qpwhost
