/*
 * Sets up the host's writers over string streams and checks what they wrote. MakeWriterOutputs
 * fills the list of writers to drive; once the calls have gone through them, CheckWriterOutputs
 * examines the collected text. Pictures are the exception: SvgCheck checks each one as its graph
 * arrives.
 */
#include "fuzz/writer_outputs.h"

#include "fuzz/host_checks.h"
#include "fuzz/output_checks.h"
#include "host/write/background_writer.h"
#include "host/write/svg_output.h"
#include "host/write/writers.h"

namespace qpwfuzz {

namespace {

// Checks each graph's picture as the --svg files have it.
class SvgCheck : public qpwhost::Writer {
 public:
  void Graph(const qpwhost::GraphInfo &g, const qpwhost::Drawing &drawing) override {
    std::ostringstream svg;
    qpwhost::SvgOptions options;
    options.title = qpwhost::SectionLabel(g);
    qpwhost::WriteSvg(drawing, options, svg);
    ExpectUtf8(svg.str(), "an SVG picture");
    ExpectEscaped(svg.str(), kSentinel, "an SVG picture");
  }
};

}  // namespace

void MakeWriterOutputs(WriterOutputs *out) {
  out->owned.push_back(qpwhost::MakeTextWriter(out->text));
  out->owned.push_back(qpwhost::MakeCsvWriter(out->csv));
  out->owned.push_back(qpwhost::MakeJsonWriter(out->json));
  out->owned.push_back(qpwhost::MakeCellsWriter(out->cells));
  out->owned.push_back(qpwhost::MakeHtmlWriter(out->html));
  out->owned.push_back(std::make_unique<SvgCheck>());
  // Runs before the two background targets join `owned`, so they are reached only through the
  // background writer and do not get each call twice.
  for (const auto &w : out->owned) {
    out->writers.push_back(w.get());
  }
  out->owned.push_back(qpwhost::MakeCsvWriter(out->backgroundCsv));
  out->owned.push_back(qpwhost::MakeCellsWriter(out->backgroundCells));
  out->background = qpwhost::MakeBackgroundWriter(
      {out->owned[out->owned.size() - 2].get(), out->owned.back().get()});
  if (out->background != nullptr) {
    out->writers.push_back(out->background.get());
  }
}

void CheckWriterOutputs(const WriterOutputs &out, bool sentinel) {
  // Without a background writer its two streams stay empty, so there is nothing to compare. The
  // streams are read without a lock, so that writer's thread must be done with them by now.
  if (out.background != nullptr &&
      (out.backgroundCsv.str() != out.csv.str() || out.backgroundCells.str() != out.cells.str())) {
    Fail("a form written on its own thread differs from the same form written in turn");
  }
  ExpectUtf8(out.text.str(), "the text form");
  // No ExpectUtf8 is needed here, as the JSON reader checks the encoding inside strings and allows
  // only ASCII outside them.
  ExpectJsonValue(out.json.str(), "the JSON form");
  ExpectUtf8(out.html.str(), "the HTML form");
  ExpectUtf8(out.csv.str(), "the CSV form");
  std::istringstream lines(out.cells.str());
  for (std::string line; std::getline(lines, line);) {
    // An empty line fails as well, since a value needs at least one character.
    ExpectJsonValue(line, "a cell line");
    if (sentinel) {
      ExpectEscaped(line, kSentinel, "a cell line");
    }
  }
  // The sentinel holds a double quote, so doubling it as CSV does, or putting a backslash before
  // it as JSON does, breaks up the raw run.
  if (sentinel) {
    ExpectEscaped(out.json.str(), kSentinel, "the JSON form");
    ExpectEscaped(out.html.str(), kSentinel, "the HTML form");
    ExpectEscaped(out.csv.str(), kSentinel, "the CSV form");
  }
}

}  // namespace qpwfuzz
