// The forms' table: each form can be made for where it writes, and a form
// this build lacks makes a writer that fails, saying so.
#include "host/write/forms.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "host/output/output_folder.h"
#include "host/write/writers.h"

namespace qpwhost {
namespace {

TEST(Forms, EachFormIsMadeForWhereItWrites) {
  std::set<std::string> names;
  std::set<std::string> options;
  for (const OutputForm &f : OutputForms()) {
    SCOPED_TRACE(f.name);
    // insert reports false for a name already present, so two forms cannot share one; options are
    // checked the same way below.
    EXPECT_TRUE(names.insert(f.name).second);
    // Addresses are compared: FindForm must hand back the table's own entry, not a copy.
    EXPECT_EQ(FindForm(f.name), &f);
    EXPECT_TRUE(f.onStdout || f.option != nullptr);
    if (f.onStdout || (f.option != nullptr && f.place == FormPlace::kFile)) {
      EXPECT_NE(f.stream, nullptr);
    }
    if (f.option != nullptr) {
      EXPECT_TRUE(options.insert(f.option).second);
      // Holds both ways: a form with an option has a folder maker exactly when it writes to a
      // folder.
      EXPECT_EQ(f.place == FormPlace::kFolder, f.folder != nullptr);
    }
    // A form without a `built` function counts as built, and the null test keeps it from being
    // called.
    EXPECT_EQ(FormBuilt(f), f.built == nullptr || f.built());
  }
  EXPECT_EQ(FindForm("pdf"), nullptr);
  EXPECT_EQ(FormList([](const OutputForm &f) { return f.onStdout; }),
            "text, csv, json, cells or html");
}

TEST(Forms, AFormNotBuiltFailsSaying) {
  std::ostringstream out;
  // Runs only where the libraries are lacking; the unbuilt writer further down is checked in any
  // build.
  if (!PngFilesBuilt()) {
    OutputFolder pics("pics", ConversionFileName);
    EXPECT_EQ(MakePngFilesWriter(&pics, 2)->Failure(),
              "pics: PNG pictures are not available: this build has no librsvg and cairo");
  }
  if (!XlsxBuilt()) {
    EXPECT_EQ(MakeXlsxWriter(out, 2)->Failure(),
              "xlsx workbooks are not available: this build has no libxlsxwriter or librsvg");
  }
  EXPECT_EQ(MakeUnbuiltWriter("why")->Failure(), "why");
  // A writer that fails must leave the stream it was given empty.
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace qpwhost
