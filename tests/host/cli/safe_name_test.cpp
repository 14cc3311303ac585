// Names made safe, and the folders of a run's notebooks under an output folder.
#include "host/cli/safe_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/output_layout.h"

namespace qpwhost {
namespace {

TEST(SafeName, Cases) {
  struct Case {
    std::string name;
    std::string safe;
  };
  const Case kCases[] = {
      {"sales", "sales"},
      {"Umsätze 1990", "Umsätze 1990"},
      {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i"},
      {std::string("tab\there\x01\x7f", 11), "tab_here___"},
      {"ends with dots..", "ends with dots__"},
      {"ends with space ", "ends with space_"},
      {"CON", "CON_"},
      {"con.backup", "con_.backup"},
      {"Com7", "Com7_"},
      {"LPT1 .x", "LPT1 _.x"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {"", "_"},
      {".", "_"},
      {"..", "_"},
      {".hidden", ".hidden"},
      {"caf\xe9", "caf_"},        // Latin-1, not UTF-8
      {"\xed\xa0\x80x", "___x"},  // a surrogate
      {"\xc0\xafx", "__x"},       // an overlong slash
      {std::string(130, 'n'), std::string(120, 'n')},
      {std::string(119, 'n') + "é", std::string(119, 'n')},  // not cut inside a character
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(SafeName(c.name), c.safe) << c.name;
  }
}

TEST(OutputLayout, SameNamesNeverMeet) {
  struct Case {
    std::vector<std::string> relative;
    std::vector<std::string> folders;
  };
  const Case kCases[] = {
      {{"sales.wb2"}, {"sales"}},
      {{"1990/sales.wb2", "1991/sales.wb2"}, {"1990/sales", "1991/sales"}},
      // Two roots named on the command line, the same paths below them.
      {{"sales.wb2", "sales.wb2"}, {"sales", "sales-2"}},
      {{"sales.wb1", "sales.wb2", "sales-2.qpw"}, {"sales", "sales-2", "sales-2-2"}},
      {{"Sales.qpw", "sales.qpw"}, {"Sales", "sales-2"}},
      {{"a:b.qpw", "a_b.qpw"}, {"a_b", "a_b-2"}},
      // A notebook's folder never holds another's, either way round.
      {{"1990/x.qpw", "1990.qpw"}, {"1990/x", "1990-2"}},
      {{"A.qpw", "a/x.qpw", "a/y.qpw"}, {"A", "a-2/x", "a-2/y"}},
      {{"manifest.jsonl.qpw", "manifest.jsonl/x.qpw"}, {"manifest.jsonl-2", "manifest.jsonl-3/x"}},
      {{"CON/aux.qpw", "x?/y.qpw", "x_/y.qpw"}, {"CON_/aux_", "x_/y", "x_-2/y"}},
      {{"stdin"}, {"stdin"}},
  };
  for (const Case &c : kCases) {
    OutputLayout layout = StartLayout();
    std::vector<std::string> folders;
    for (const std::string &r : c.relative) {
      folders.push_back(PlaceNotebook(r, &layout));
    }
    EXPECT_EQ(folders, c.folders) << c.relative[0];
  }
}

}  // namespace
}  // namespace qpwhost
