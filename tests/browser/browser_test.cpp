// The sample's graphs as a real browser shows them: headless Chromium renders
// each SVG file that qpwview's writer makes to a PNG, and the pixels that must
// hold are checked (a bar's fill inside its rectangle, the background outside
// the plot, each pie slice's colour at its middle angle); the pictures and
// the HTML page must load without a console message or an XML error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chromium.h"
#include "host/file/fd_file.h"
#include "host/library/filter_api.h"
#include "host/model/notebook_read.h"
#include "host/output/output_folder.h"
#include "host/write/svg_geometry.h"
#include "host/write/svg_output.h"
#include "host/write/svg_style.h"
#include "host/write/writers.h"
#include "png_image.h"
#include "support/graph_drawings.h"

namespace qpwhost {
namespace {

using browsertest::Pixel;
using browsertest::PngImage;

struct Probe {
  std::string what;
  SvgPoint at;      // logical units
  uint32_t colour;  // colour value: red in the low byte
};

// Writes the sample's pictures into `svgDir` and, when `page` is not empty,
// its HTML page, as qpwview does.
void WriteSample(const std::string &svgDir, const std::string &page) {
  FdFile file;
  std::string error;
  ASSERT_TRUE(OpenFdFile(QPW_SAMPLE_PATH, &file, &error)) << error;
  OutputFolder folder(svgDir, ConversionFileName);
  std::unique_ptr<Writer> svg = MakeSvgFilesWriter(&folder);
  std::ofstream html;
  std::vector<Writer *> writers{svg.get()};
  std::unique_ptr<Writer> htmlWriter;
  if (!page.empty()) {
    html.open(page, std::ios::binary);
    htmlWriter = MakeHtmlWriter(html);
    writers.push_back(htmlWriter.get());
  }
  ReadOutcome r =
      ReadNotebook(FilterApiFromGetRtns(&PxGetRtns), &file.host, {}, {"sample.qpw"}, writers);
  CloseFdFile(&file);
  EXPECT_EQ(r.refusal, "");
  EXPECT_EQ(EndNotebook({}, writers), "");
  EXPECT_EQ(folder.Commit(), "");
}

SvgPoint Centre(const LogicalBox &b) {
  return {(b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0};
}

// The pixels a graph must show: the first solid bar's fill at its centre, the
// background halfway between the frame's left edge and the plot outline (the
// first hollow rectangle), and each pie slice's fill halfway out along its
// middle angle.
std::vector<Probe> ProbesOf(const Drawing &d) {
  std::vector<Probe> probes;
  bool bar = false, plot = false;
  for (const Figure &f : d.figures) {
    const int width = std::abs(f.box.x2 - f.box.x1), height = std::abs(f.box.y2 - f.box.y1);
    if (f.kind == FigureKind::kRectangle && f.state.brush.style == QPW_BRUSH_HOLLOW && !plot) {
      plot = true;
      const double left = std::min(f.box.x1, f.box.x2);
      probes.push_back({"background left of the plot",
                        {(d.frame.left + left) / 2, Centre(f.box).y},
                        d.frame.background});
    } else if (f.kind == FigureKind::kRectangle && f.state.brush.style == QPW_BRUSH_SOLID &&
               width > 50 && height > 50 && !bar) {
      bar = true;
      probes.push_back({"fill of the first bar", Centre(f.box), f.state.brush.colour});
    } else if (f.kind == FigureKind::kPieSlice) {
      const int extent = SliceExtent(f.first, f.second);
      SvgEllipse e = EllipseOf(f.box);
      e.rx /= 2;
      e.ry /= 2;
      probes.push_back({"pie slice " + std::to_string(f.first) + "-" + std::to_string(f.second),
                        PointAt(e, f.first + extent / 2), f.state.brush.colour});
    }
  }
  return probes;
}

// A region of a picture and the colours some of its pixels must have.
struct Area {
  std::string what;
  double left, top, right, bottom;  // logical units
  std::vector<uint32_t> colours;    // each seen in some pixel
  bool dark = false;                // instead: some pixel is dark (text is smoothed)
};

// The hatched bar drawn on an opaque background (its middle row shows both
// the hatch colour and the background) and the first centred text (the
// category-axis title, or the pie's main title: some pixels around its anchor
// are dark).
std::vector<Area> AreasOf(const Drawing &d) {
  std::vector<Area> areas;
  for (const Figure &f : d.figures) {
    if (f.kind == FigureKind::kRectangle && f.state.brush.style == QPW_BRUSH_HATCHED &&
        f.state.hatchBackground == 2) {
      const double y = (f.box.y1 + f.box.y2) / 2.0;
      areas.push_back({"hatched bar",
                       std::min(f.box.x1, f.box.x2) + 2.0 * kUnitsPerPixel,
                       y,
                       std::max(f.box.x1, f.box.x2) - 2.0 * kUnitsPerPixel,
                       y,
                       {f.state.brush.colour, d.frame.background}});
      break;
    }
  }
  for (const Figure &f : d.figures) {
    if (f.kind == FigureKind::kText && f.align == QPW_TA_CENTRE && f.state.font.height > 0) {
      const double x = f.anchor.x, y = f.anchor.y, h = f.state.font.height;
      areas.push_back({"first centred text", x - 2 * h, y, x + 2 * h, y + h, {}, true});
      break;
    }
  }
  return areas;
}

std::string Hex(const Pixel &p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
  return text;
}

std::string Hex(uint32_t colour) {
  return Hex(Pixel{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                   static_cast<uint8_t>(colour >> 16)});
}

bool Near(const Pixel &p, uint32_t colour) {
  const int want[3] = {static_cast<int>(colour & 255), static_cast<int>((colour >> 8) & 255),
                       static_cast<int>((colour >> 16) & 255)};
  const int got[3] = {p.r, p.g, p.b};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(want[i] - got[i]) > 3) {
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Console messages (Chromium logs every one of them with --enable-logging)
// and XML parse errors of a page.
void ExpectCleanLoad(const std::string &chromium, const std::string &work,
                     const std::string &path) {
  browsertest::ChromiumRun run = browsertest::RunChromium(
      chromium, work, {"--enable-logging=stderr", "--v=0", "--dump-dom"}, "file://" + path);
  ASSERT_TRUE(run.finished) << path;
  EXPECT_EQ(run.exitCode, 0) << path << "\n" << run.err;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find(":CONSOLE"), std::string::npos) << path << ": " << line;
  }
  EXPECT_NE(run.out.find("<svg"), std::string::npos) << path;
  EXPECT_EQ(run.out.find("parsererror"), std::string::npos) << path << "\n" << run.out;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = browsertest::FindChromium();
    if (chromium_.empty()) {
      if (std::getenv("CI") != nullptr) {
        FAIL() << "chromium is not installed (.ci/run installs it)";
      }
      GTEST_SKIP() << "chromium is not installed";
    }
    work_ = browsertest::MakeWorkDir();
    ASSERT_FALSE(work_.empty());
  }

  // The pictures, screenshots and browser profiles stay for a look when the
  // test failed.
  void TearDown() override {
    if (work_.empty()) {
      return;
    }
    if (HasFailure()) {
      std::cerr << "browser test files kept in " << work_ << "\n";
    } else {
      std::error_code ignored;
      std::filesystem::remove_all(work_, ignored);
    }
  }

  std::string chromium_;
  std::string work_;
};

TEST_F(Browser, SamplePicturesShowTheirFills) {
  const std::vector<qpwtest::GraphDrawing> graphs = qpwtest::ReadGraphDrawings(QPW_SAMPLE_PATH);
  ASSERT_EQ(graphs.size(), 5u);
  WriteSample(work_ + "/svg", "");
  std::string error;
  size_t bars = 0, slices = 0, hatched = 0;
  for (size_t i = 0; i < graphs.size(); ++i) {
    const Drawing &d = graphs[i].drawing;
    const std::string svg = work_ + "/svg/" + SvgFileName(i + 1);
    const std::string png = work_ + "/" + SvgFileName(i + 1) + ".png";
    const int width = (d.frame.right - d.frame.left) / kUnitsPerPixel;
    const int height = (d.frame.bottom - d.frame.top) / kUnitsPerPixel;
    browsertest::ChromiumRun run = browsertest::RunChromium(
        chromium_, work_,
        {"--hide-scrollbars", "--force-device-scale-factor=1", "--screenshot=" + png,
         "--window-size=" + std::to_string(width) + "," + std::to_string(height)},
        "file://" + svg);
    ASSERT_TRUE(run.finished) << svg;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PngImage image;
    ASSERT_TRUE(browsertest::DecodePng(ReadBytes(png), &image, &error)) << png << ": " << error;
    ASSERT_EQ(image.width, static_cast<uint32_t>(width));
    ASSERT_EQ(image.height, static_cast<uint32_t>(height));
    for (const Probe &p : ProbesOf(d)) {
      const auto x = static_cast<uint32_t>((p.at.x - d.frame.left) / kUnitsPerPixel);
      const auto y = static_cast<uint32_t>((p.at.y - d.frame.top) / kUnitsPerPixel);
      ASSERT_LT(x, image.width) << p.what;
      ASSERT_LT(y, image.height) << p.what;
      EXPECT_TRUE(Near(image.At(x, y), p.colour))
          << SvgFileName(i + 1) << ": " << p.what << " at pixel (" << x << ", " << y << ") is "
          << Hex(image.At(x, y)) << ", not " << Hex(p.colour);
      bars += p.what == "fill of the first bar";
      slices += p.what.rfind("pie slice", 0) == 0;
    }
    for (const Area &a : AreasOf(d)) {
      const auto x0 = static_cast<uint32_t>((a.left - d.frame.left) / kUnitsPerPixel);
      const auto x1 = static_cast<uint32_t>((a.right - d.frame.left) / kUnitsPerPixel);
      const auto y0 = static_cast<uint32_t>((a.top - d.frame.top) / kUnitsPerPixel);
      const auto y1 = static_cast<uint32_t>((a.bottom - d.frame.top) / kUnitsPerPixel);
      ASSERT_LT(x1, image.width) << a.what;
      ASSERT_LT(y1, image.height) << a.what;
      for (uint32_t colour : a.colours) {
        bool seen = false;
        for (uint32_t y = y0; y <= y1 && !seen; ++y) {
          for (uint32_t x = x0; x <= x1 && !seen; ++x) {
            seen = Near(image.At(x, y), colour);
          }
        }
        EXPECT_TRUE(seen) << SvgFileName(i + 1) << ": " << a.what << " shows no " << Hex(colour)
                          << " in pixels (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
      }
      if (a.dark) {
        bool seen = false;
        for (uint32_t y = y0; y <= y1 && !seen; ++y) {
          for (uint32_t x = x0; x <= x1 && !seen; ++x) {
            const Pixel &p = image.At(x, y);
            seen = p.r < 100 && p.g < 100 && p.b < 100;
          }
        }
        EXPECT_TRUE(seen) << SvgFileName(i + 1) << ": " << a.what << " shows no text in pixels ("
                          << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
      }
      hatched += a.what == "hatched bar";
    }
  }
  EXPECT_EQ(hatched, 1u);  // the West bars of the bar graph
  EXPECT_EQ(bars, 2u);     // the bar and stacked bar graphs (markers and swatches are smaller)
  EXPECT_EQ(slices, 4u);
}

TEST_F(Browser, PicturesAndPageLoadWithoutErrors) {
  const std::string page = work_ + "/sample.html";
  WriteSample(work_ + "/svg", page);
  for (size_t i = 1; i <= 5; ++i) {
    ExpectCleanLoad(chromium_, work_, work_ + "/svg/" + SvgFileName(i));
  }
  ExpectCleanLoad(chromium_, work_, page);
}

}  // namespace
}  // namespace qpwhost
