// The digest --check-resume compares calls by: it covers every field two reads
// must agree on and none of the bytes a host may not read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/check/check_resume.h"
#include "qpwfilter.h"

namespace qpwhost {
namespace {

HostCall IntegerCell() {
  HostCall call;
  call.id = SO_EMIT_DATA_CELL;
  call.record.assign(QPW_DATA_CELL_SIZE, 0);
  call.record[QPW_CELL_KIND] = QPW_CELL_INTEGER;
  call.record[QPW_CELL_VALUE] = 7;
  return call;
}

TEST(Resume, DigestChangesWithEveryComparedField) {
  const std::vector<std::function<void(HostCall &)>> changes = {
      [](HostCall &c) { c.id = SO_EMIT_COLUMN; },
      [](HostCall &c) { c.args[0] = 1; },
      [](HostCall &c) { c.args[1] = 1; },
      [](HostCall &c) { c.args[2] = 1; },
      [](HostCall &c) { c.record[QPW_CELL_VALUE] = 8; },
      [](HostCall &c) { c.record.pop_back(); },
      [](HostCall &c) { c.text = {'x'}; },
      // The same bytes moved from the record to the text.
      [](HostCall &c) {
        c.text.push_back(c.record.back());
        c.record.pop_back();
      },
  };
  const uint64_t digest = CallDigest(IntegerCell());
  for (size_t i = 0; i < changes.size(); ++i) {
    HostCall call = IntegerCell();
    changes[i](call);
    EXPECT_NE(CallDigest(call), digest) << "change " << i;
  }
}

TEST(Resume, DigestIgnoresUndefinedBytesAndTheAnswer) {
  const std::vector<std::function<void(HostCall &)>> changes = {
      [](HostCall &c) { c.record[QPW_CELL_VALUE + 4] = 0xAA; },
      [](HostCall &c) { c.record[QPW_CELL_RESERVED1] = 0xAA; },
      [](HostCall &c) { c.record[QPW_CELL_RESERVED3 + 3] = 0xAA; },
      [](HostCall &c) { c.result = 1; },
      [](HostCall &c) { c.answer = 5; },
  };
  const uint64_t digest = CallDigest(IntegerCell());
  for (size_t i = 0; i < changes.size(); ++i) {
    HostCall call = IntegerCell();
    changes[i](call);
    EXPECT_EQ(CallDigest(call), digest) << "change " << i;
  }
}

}  // namespace
}  // namespace qpwhost
