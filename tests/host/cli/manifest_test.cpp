// The manifest's lines, and paths that are no UTF-8 in JSON.
#include "host/cli/manifest.h"

#include <gtest/gtest.h>

namespace qpwhost {
namespace {

// Entry a has most fields filled in, entry b only those of a refused file.
TEST(Manifest, LinesAndTotals) {
  ManifestEntry a;
  a.file = "tree/1990/sales.wb2";
  a.size = 1234;
  a.sha256 = std::string(64, 'a');
  a.version = 0x1002;
  a.status = "incomplete";
  a.reason = "incomplete";
  a.exitCode = 6;
  a.message = "tree/1990/sales.wb2: incomplete: \"cut\"";
  a.folder = "1990/sales";
  a.sheets = 2;
  a.cells = 7;
  a.outputs = {{"out/1990/sales/sheet-01.csv", 10, std::string(64, 'b')},
               {"out/1990/sales/sections.csv", 20, std::string(64, 'c')}};
  // No section count is set on the entry, yet the line gives 2, which is its 2 sheets and 0 graphs
  // together. The version is written as a hexadecimal string, and quotes in the message are
  // escaped.
  EXPECT_EQ(ManifestLine(a),
            "{\"file\": \"tree/1990/sales.wb2\", \"size\": 1234, \"sha256\": \"" +
                std::string(64, 'a') +
                "\", \"version\": \"0x1002\", \"status\": \"incomplete\", \"reason\": "
                "\"incomplete\", \"exit\": 6, \"message\": \"tree/1990/sales.wb2: incomplete: "
                "\\\"cut\\\"\", \"folder\": \"1990/sales\", \"sections\": 2, \"sheets\": 2, "
                "\"graphs\": 0, "
                "\"cells\": 7, \"outputs\": [{\"path\": \"out/1990/sales/sheet-01.csv\", "
                "\"size\": 10, \"sha256\": \"" +
                std::string(64, 'b') +
                "\"}, {\"path\": \"out/1990/sales/sections.csv\", \"size\": 20, \"sha256\": \"" +
                std::string(64, 'c') + "\"}]}\n");
  // With no hash and no version set, both are written as null rather than left out. The skipped
  // member appears only when it is true, so a's line has none.
  ManifestEntry b;
  b.file = "tree/a.txt";
  b.size = 3;
  b.status = "refused";
  b.reason = "not_a_notebook";
  b.skipped = true;
  b.exitCode = 2;
  b.message = "tree/a.txt: not a notebook";
  EXPECT_EQ(ManifestLine(b),
            "{\"file\": \"tree/a.txt\", \"size\": 3, \"sha256\": null, \"version\": null, "
            "\"status\": \"refused\", \"reason\": \"not_a_notebook\", \"skipped\": true, \"exit\": "
            "2, \"message\": \"tree/a.txt: not a notebook\", \"sections\": 0, \"sheets\": 0, "
            "\"graphs\": 0, "
            "\"cells\": 0, \"outputs\": []}\n");
  ManifestTotals totals;
  AddToTotals(a, &totals);
  AddToTotals(b, &totals);
  // Set by hand: the run's exit code is not summed from the entries. A skipped file still counts
  // under files and under its status, here refused; output_bytes is 10 + 20.
  totals.exitCode = 6;
  EXPECT_EQ(
      TotalsLine(totals),
      "{\"totals\": {\"files\": 2, \"complete\": 0, \"incomplete\": 1, \"refused\": 1, "
      "\"failed\": 0, \"skipped\": 1, \"sections\": 2, \"sheets\": 2, \"graphs\": 0, \"cells\": 7, "
      "\"outputs\": 2, \"output_bytes\": 30}, \"exit\": 6}\n");
}

// Valid UTF-8 passes through unchanged; only quotes, backslashes and control characters are
// escaped.
TEST(Manifest, PathsThatAreNoUtf8) {
  EXPECT_EQ(JsonPath("caf\xc3\xa9/\"q\"\\\x01.qpw"), "\"caf\xc3\xa9/\\\"q\\\"\\\\\\u0001.qpw\"");
  EXPECT_EQ(JsonPath("caf\xe9.qpw"), "\"caf\\udce9.qpw\"");
  EXPECT_EQ(JsonPath("\xff\xfe"), "\"\\udcff\\udcfe\"");
}

}  // namespace
}  // namespace qpwhost
