// The layout of the state block as the host sees it.
#include "core/filter_state.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "qpwfilter.h"

namespace {

TEST(FilterState, BlockSizeAndGroupOffsets) {
  // With 8-byte pointers this is 10424 + 512 + 8 = 10944. With 4-byte pointers the table takes 256
  // bytes and the expected size lies 16 bytes past its end, not 8.
  EXPECT_EQ(sizeof(FilterState), sizeof(void *) == 4 ? 10696u : 10424u + 64 * 8 + 8);
  EXPECT_EQ(sizeof(FilterState), static_cast<size_t>(QPW_FILTER_STATE_SIZE));
  FilterState st{};
  const auto *base = reinterpret_cast<const uint8_t *>(&st);
  EXPECT_EQ(reinterpret_cast<const uint8_t *>(&st.save) - base, 0);
  EXPECT_EQ(reinterpret_cast<const uint8_t *>(&st.section) - base, 28);
  EXPECT_EQ(reinterpret_cast<const uint8_t *>(&st.soRtnTable[0]) - base, 10424);
  // The table's 64 pointers come first, so these two offsets depend on the pointer size: 10936 and
  // 10940 with 8-byte pointers, 10680 and 10684 with 4-byte ones.
  EXPECT_EQ(reinterpret_cast<const uint8_t *>(&st.userA) - base, 10424 + 64 * sizeof(void *));
  EXPECT_EQ(reinterpret_cast<const uint8_t *>(&st.userB) - base, 10428 + 64 * sizeof(void *));
  EXPECT_EQ(sizeof st.section, 2864u);
  EXPECT_EQ(offsetof(qpw::SectionData, sectionType), 4u);
}

TEST(FilterState, SaveDataFieldOffsets) {
  struct Field {
    size_t offset;
    size_t expected;
  };
  const Field fields[] = {
      {offsetof(qpw::SaveData, savedPos), 0},       {offsetof(qpw::SaveData, curRow), 4},
      {offsetof(qpw::SaveData, curCol), 6},         {offsetof(qpw::SaveData, lastCol), 8},
      {offsetof(qpw::SaveData, rowEnd), 10},        {offsetof(qpw::SaveData, sheetIndex), 12},
      {offsetof(qpw::SaveData, sheetCellsPos), 16}, {offsetof(qpw::SaveData, sheetEndPos), 20},
      {offsetof(qpw::SaveData, graphCount), 24},    {offsetof(qpw::SaveData, graphIndex), 26},
  };
  for (const Field &f : fields) {
    EXPECT_EQ(f.offset, f.expected);
  }
  // This equals the offset of `section` in the block, so the section data starts right where the
  // save data ends.
  EXPECT_EQ(sizeof(qpw::SaveData), 28u);
}

}  // namespace
