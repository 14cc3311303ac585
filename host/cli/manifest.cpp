/*
 * Turns what is known of each notebook into JSON text and sums it up. ManifestLine makes an
 * entry's line, AddToTotals adds the same entry to the running sums, and TotalsLine makes the
 * closing line from them. The strings go back to the caller, who also owns the totals. Paths and
 * messages are escaped on their way in, while digests, status and reason go between quotes as they
 * stand, so they must hold nothing that JSON escapes.
 */
#include "host/cli/manifest.h"

#include <cstdio>
#include <string_view>

#include "host/cli/safe_name.h"
#include "host/show/escape.h"

namespace qpwhost {

std::string JsonPath(const std::string &path) {
  std::string text = "\"";
  std::string_view rest = path;
  while (!rest.empty()) {
    size_t n = Utf8CharLength(rest);
    if (n == 0) {
      // Six characters and the terminator, so eight bytes hold it.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\udc%02x", static_cast<unsigned char>(rest[0]));
      text += escaped;
      rest.remove_prefix(1);
      continue;
    }
    // The run of whole characters, escaped in one piece.
    size_t run = 0;
    while (n != 0) {
      run += n;
      n = run < rest.size() ? Utf8CharLength(rest.substr(run)) : 0;
    }
    const std::string literal = JsonText(rest.substr(0, run));
    // JsonText gives a quoted literal; its two quotes are dropped, as the string built here has
    // its own.
    text.append(literal, 1, literal.size() - 2);
    rest.remove_prefix(run);
  }
  return text + "\"";
}

std::string ManifestLine(const ManifestEntry &e) {
  auto number = [](uint64_t n) { return std::to_string(n); };
  std::string line = "{\"file\": " + JsonPath(e.file) + ", \"size\": " + number(e.size) +
                     ", \"sha256\": " + (e.sha256.empty() ? "null" : "\"" + e.sha256 + "\"");
  char version[8];
  std::snprintf(version, sizeof version, "0x%04x", e.version);
  line += std::string(", \"version\": ") +
          (e.version == 0 ? "null" : "\"" + std::string(version) + "\"");
  line += ", \"status\": \"" + e.status + "\", \"reason\": \"" + e.reason + "\"";
  if (e.skipped) {
    line += ", \"skipped\": true";
  }
  line += ", \"exit\": " + std::to_string(e.exitCode) + ", \"message\": " + JsonText(e.message);
  if (!e.folder.empty()) {
    line += ", \"folder\": " + JsonPath(e.folder);
  }
  // Widened before the sum, so that two 32-bit counts cannot wrap.
  line += ", \"sections\": " + number(uint64_t{e.sheets} + e.graphs) +
          ", \"sheets\": " + number(e.sheets) + ", \"graphs\": " + number(e.graphs) +
          ", \"cells\": " + number(e.cells) + ", \"outputs\": [";
  for (size_t i = 0; i < e.outputs.size(); ++i) {
    const ManifestOutput &o = e.outputs[i];
    line += (i == 0 ? "{\"path\": " : ", {\"path\": ") + JsonPath(o.path) +
            ", \"size\": " + number(o.size) + ", \"sha256\": \"" + o.sha256 + "\"}";
  }
  return line + "]}\n";
}

void AddToTotals(const ManifestEntry &e, ManifestTotals *t) {
  ++t->files;
  // Whatever is none of the three named statuses counts as failed, so the four counters add up to
  // files; skipped is counted beside them.
  uint64_t *status = e.status == "complete"     ? &t->complete
                     : e.status == "incomplete" ? &t->incomplete
                     : e.status == "refused"    ? &t->refused
                                                : &t->failed;
  ++*status;
  t->skipped += e.skipped ? 1 : 0;
  t->sheets += e.sheets;
  t->graphs += e.graphs;
  t->cells += e.cells;
  t->outputs += e.outputs.size();
  for (const ManifestOutput &o : e.outputs) {
    t->outputBytes += o.size;
  }
}

std::string TotalsLine(const ManifestTotals &t) {
  auto field = [](const char *name, uint64_t n) {
    return std::string("\"") + name + "\": " + std::to_string(n);
  };
  return "{\"totals\": {" + field("files", t.files) + ", " + field("complete", t.complete) + ", " +
         field("incomplete", t.incomplete) + ", " + field("refused", t.refused) + ", " +
         field("failed", t.failed) + ", " + field("skipped", t.skipped) + ", " +
         field("sections", t.sheets + t.graphs) + ", " + field("sheets", t.sheets) + ", " +
         field("graphs", t.graphs) + ", " + field("cells", t.cells) + ", " +
         field("outputs", t.outputs) + ", " + field("output_bytes", t.outputBytes) +
         "}, \"exit\": " + std::to_string(t.exitCode) + "}\n";
}

}  // namespace qpwhost
