/*
 * Builds the table of output forms and answers lookups on it. Small adapters give every writer's
 * maker one of two signatures, for a stream or for a folder, so that the table can hold them as
 * plain function pointers; a setting is passed on only where the maker takes it. OnStdout and
 * ByOption fill the common fields and MakeForms the rest. FindForm and FormList go through
 * OutputForms, which makes the table at its first call, and keep the order in which the forms were
 * added.
 */
#include "host/write/forms.h"

#include "host/write/writers.h"

namespace qpwhost {

namespace {

std::unique_ptr<Writer> Text(std::ostream &out, const FormSettings &) {
  return MakeTextWriter(out);
}
std::unique_ptr<Writer> Csv(std::ostream &out, const FormSettings &) {
  return MakeCsvWriter(out);
}
std::unique_ptr<Writer> CsvFiles(OutputFolder *folder, const FormSettings &) {
  return MakeCsvFilesWriter(folder);
}
std::unique_ptr<Writer> Json(std::ostream &out, const FormSettings &) {
  return MakeJsonWriter(out);
}
std::unique_ptr<Writer> Cells(std::ostream &out, const FormSettings &) {
  return MakeCellsWriter(out);
}
std::unique_ptr<Writer> Html(std::ostream &out, const FormSettings &) {
  return MakeHtmlWriter(out);
}
std::unique_ptr<Writer> SvgFiles(OutputFolder *folder, const FormSettings &) {
  return MakeSvgFilesWriter(folder);
}
std::unique_ptr<Writer> PngFiles(OutputFolder *folder, const FormSettings &s) {
  return MakePngFilesWriter(folder, s.pngScale);
}
std::unique_ptr<Writer> Xlsx(std::ostream &out, const FormSettings &s) {
  // A named file takes precedence: the writer then gets the file itself and `out` is not used.
  // Both makers get the same picture scale and choice of graph contents.
  return s.file != nullptr ? MakeXlsxFileWriter(s.file, s.pngScale, s.xlsxGraphs)
                           : MakeXlsxWriter(out, s.pngScale, s.xlsxGraphs);
}

// A form that --format puts on stdout.
OutputForm OnStdout(const char *name, MakeStreamWriter stream) {
  // Fields not set here keep their defaults: no option of its own, no folder writer, and always
  // built.
  OutputForm f;
  f.name = name;
  f.onStdout = true;
  f.stream = stream;
  return f;
}

// A form that an option of its own writes.
OutputForm ByOption(const char *name, const char *option, FormPlace place, const char *what) {
  // onStdout stays false, so --format may not choose the form. The caller still has to set
  // `stream` or `folder`, which are null by default.
  OutputForm f;
  f.name = name;
  f.option = option;
  f.place = place;
  f.what = what;
  return f;
}

std::vector<OutputForm> MakeForms() {
  std::vector<OutputForm> forms;
  OutputForm text = OnStdout("text", Text);
  text.headed = true;
  // push_back stores a copy, so every field must be set before it; a later change to the local
  // would not reach the table.
  forms.push_back(text);

  OutputForm csv = OnStdout("csv", Csv);
  csv.headed = true;
  // Matches the CRLF that ends the CSV records, so that headings between notebooks end like the
  // lines around them.
  csv.lineEnd = "\r\n";
  csv.firstSheetOnly = true;
  // The one form here with both makers: the stream gets the first sheet alone, the folder every
  // sheet.
  csv.folder = CsvFiles;
  csv.help =
      "every sheet as DIR/NAME/sheet-NN.csv\n(NAME: the notebook's file name, or its path "
      "below a\nfolder, without the extension)";
  forms.push_back(csv);

  forms.push_back(OnStdout("json", Json));

  OutputForm cells = OnStdout("cells", Cells);
  cells.note = "cells: JSON\nLines, one object for each non-blank cell";
  forms.push_back(cells);

  OutputForm html = OnStdout("html", Html);
  html.option = "--html";
  html.what = "the page";
  html.help = "also write the HTML page to FILE";
  forms.push_back(html);

  OutputForm svg = ByOption("svg", "--svg", FormPlace::kFolder, "the pictures");
  svg.help = "also write each graph as DIR/NAME/graph-NN.svg (NN\nfrom 01; NAME as for --output)";
  svg.graphsOnly = true;
  svg.folder = SvgFiles;
  forms.push_back(svg);

  OutputForm png = ByOption("png", "--png", FormPlace::kFolder, "the pictures");
  png.help = "also write each graph as DIR/NAME/graph-NN.png";
  png.built = PngFilesBuilt;
  png.needs = "librsvg and cairo";
  png.draws = true;
  png.scaled = true;
  png.folder = PngFiles;
  forms.push_back(png);

  OutputForm xlsx = ByOption("xlsx", "--xlsx", FormPlace::kFile, "the workbook");
  xlsx.dashIsStdout = true;
  xlsx.help =
      "also write the notebook as an xlsx workbook (- for\nstdout): a worksheet for each sheet, "
      "numbers with their\nnumber formats, dates as dates, formulas as their\nresults; a "
      "worksheet for each graph with its chart\nand its picture (--xlsx-graphs)";
  xlsx.built = XlsxBuilt;
  xlsx.needs = "libxlsxwriter or librsvg";
  xlsx.draws = true;
  xlsx.scaled = true;
  xlsx.stream = Xlsx;
  forms.push_back(xlsx);
  return forms;
}

}  // namespace

const std::vector<OutputForm> &OutputForms() {
  // Made once, at the first call, and not changed afterwards, so the pointers that FindForm
  // returns stay valid until the program ends.
  static const std::vector<OutputForm> forms = MakeForms();
  return forms;
}

const OutputForm *FindForm(const std::string &name) {
  for (const OutputForm &f : OutputForms()) {
    if (name == f.name) {
      return &f;
    }
  }
  return nullptr;
}

bool FormBuilt(const OutputForm &form) {
  // The null test must come first: most forms set no `built` function, which means they need no
  // optional library.
  return form.built == nullptr || form.built();
}

std::string FormList(bool (*pick)(const OutputForm &)) {
  std::vector<const char *> names;
  for (const OutputForm &f : OutputForms()) {
    if (pick(f)) {
      names.push_back(f.name);
    }
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name: none before the first, " or " before the last, a comma
    // otherwise. Two names give "text or csv", three "text, csv or json", and no match an empty
    // string.
    list += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace qpwhost
