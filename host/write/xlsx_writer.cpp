// The xlsx form: the notebook as an Office Open XML workbook written by
// libxlsxwriter in its constant-memory mode, which takes each row once, in
// order, as the sheets arrive. Each sheet is a worksheet of its cells in their
// own places (numbers as numbers with the number format of their display
// fields, dates as day numbers, text as text), its column widths, alignment
// and font attributes; each graph a worksheet holding its picture. The
// workbook is built as a temporary file beside its destination, renamed into
// place by the caller, or in the temporary folder and copied to a stream.
#include <sys/statvfs.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "host/output/output_file.h"
#include "host/output/removal.h"
#include "host/output/stream_failure.h"
#include "host/write/library_messages.h"
#include "host/write/png_output.h"
#include "host/write/writers.h"
#include "host/write/xlsx_charts.h"
#include "host/write/xlsx_exact_numbers.h"
#include "host/write/xlsx_formats.h"
#include "host/write/xlsx_names.h"
#include "host/write/xlsx_text.h"
#include "qpwfilter.h"

namespace qpwhost {

namespace {

// The limits of a worksheet.
constexpr uint32_t kMaxRows = 1048576;
constexpr uint32_t kMaxColumns = 16384;
// Whole numbers below this have at most 15 digits, which 16 digits hold.
constexpr double kWholeDigitsHold = 1e15;

uint8_t HorizontalAlignment(uint16_t alignment) {
  switch (alignment) {
    case QPW_ALIGN_LEFT:
      return LXW_ALIGN_LEFT;
    case QPW_ALIGN_RIGHT:
      return LXW_ALIGN_RIGHT;
    case QPW_ALIGN_CENTRE:
      return LXW_ALIGN_CENTER;
    default:
      return LXW_ALIGN_NONE;
  }
}

std::string TempDirectory() {
  const char *dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != 0 ? dir : "/tmp";
}

std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

class XlsxWriter : public Writer {
 public:
  // The workbook as `file`; with `copyTo`, as a file of the temporary folder
  // copied there.
  XlsxWriter(OutputFile *file, std::ostream *copyTo, double pngScale, XlsxGraphs graphs)
      : file_(file), copyTo_(copyTo), pngScale_(pngScale), graphs_(graphs) {
    if (file_ == nullptr) {
      own_ = std::make_unique<OutputFile>(TempDirectory() + "/qpwview-workbook.xlsx");
      file_ = own_.get();
    }
  }

  ~XlsxWriter() override {
    if (workbook_ != nullptr) {
      workbook_close(workbook_);
    }
    EndLibraryMessages(&messages_);
  }

  void BeginNotebook(const NotebookInfo &info) override {
    title_ = PropertyText(info.title);
    created_ = info.created;
    // What libxlsxwriter prints becomes the one line of its failure.
    GatherLibraryMessages(&messages_);
    path_ = file_->Reserve();
    if (path_.empty() && file_->Failure().empty() && copyTo_ == nullptr) {
      // A device or a pipe is written as it stands, so the library cannot
      // write it by name: it takes the finished workbook as a stream.
      copyTo_ = &file_->stream();
      own_ = std::make_unique<OutputFile>(TempDirectory() + "/qpwview-workbook.xlsx");
      file_ = own_.get();
      path_ = file_->Reserve();
    }
    if (path_.empty()) {
      Fail(file_->Failure());
      return;
    }
    tmpdir_ = FolderOf(path_);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    workbook_ = workbook_new_opt(path_.c_str(), &options);
    if (workbook_ == nullptr) {
      FailWith("the workbook cannot be started");
    }
  }

  void BeginSheet(const SheetInfo &s) override {
    sheet_ = AddWorksheet(s.name, SectionLabel(s));
    if (sheet_ == nullptr) {
      return;
    }
    if (s.notebookIndex >= 0) {
      charts_.worksheets[static_cast<uint32_t>(s.notebookIndex)] = sheet_->name;
    }
    // Widths in runs of equal columns.
    uint32_t runStart = 0;
    for (uint32_t i = 1; i <= s.columnCount; ++i) {
      if (i < s.columnCount && ShownColumn(s, i).width == ShownColumn(s, runStart).width) {
        continue;
      }
      const uint32_t first = s.firstColumn + runStart;
      const uint32_t last = std::min(s.firstColumn + i - 1, kMaxColumns - 1);
      if (first <= last) {
        Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(first),
                                   static_cast<lxw_col_t>(last), ShownColumn(s, runStart).width,
                                   nullptr));
      }
      runStart = i;
    }
  }

  void Row(const SheetInfo &s, const RowCells &row) override {
    if (sheet_ == nullptr || row.row >= kMaxRows) {
      return;
    }
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const uint32_t column = s.firstColumn + static_cast<uint32_t>(i);
      if (column < kMaxColumns) {
        WriteCell(s, row.row, static_cast<lxw_col_t>(column), row.cells[i]);
      }
    }
  }

  void EndSheet(const SheetInfo &) override { sheet_ = nullptr; }

  // The picture at its nominal size, the PNG drawn at pngScale_ times it, and
  // the chart beside it at the same size.
  void Graph(const GraphInfo &g, const Drawing &drawing) override {
    lxw_worksheet *sheet = AddWorksheet(g.name, SectionLabel(g));
    if (sheet == nullptr) {
      return;
    }
    const PngSize nominal = PngSizeOf(drawing, 1);
    notDrawn_ += GraphNotDrawn(g) ? 1u : 0u;
    if (graphs_ != XlsxGraphs::kPicture && g.description.known) {
      ChartPlace place;
      place.x = graphs_ == XlsxGraphs::kBoth ? static_cast<int32_t>(nominal.width) : 0;
      place.width = static_cast<int32_t>(nominal.width);
      place.height = static_cast<int32_t>(nominal.height);
      Check(InsertGraphChart(g.description, place, workbook_, sheet, &charts_));
    }
    if (graphs_ == XlsxGraphs::kChart) {
      return;
    }
    SvgOptions svg = GraphSvgOptions(g);
    std::string png;
    std::string error;
    if (!RenderPng(drawing, svg, pngScale_, &png, &error)) {
      Fail(svg.title + ": " + error);
      return;
    }
    const PngSize size = PngSizeOf(drawing, pngScale_);
    lxw_image_options options{};
    options.x_scale = static_cast<double>(nominal.width) / size.width;
    options.y_scale = static_cast<double>(nominal.height) / size.height;
    options.description = svg.title.data();
    Check(worksheet_insert_image_buffer_opt(
        sheet, 0, 0, reinterpret_cast<const unsigned char *>(png.data()), png.size(), &options));
  }

  void EndNotebook(const ReadEnd &end) override {
    if (workbook_ == nullptr) {
      EndLibraryMessages(&messages_);
      return;
    }
    std::string comments = end.complete ? "" : "Incomplete: " + end.reason;
    lxw_doc_properties properties{};
    properties.title = title_.data();
    properties.comments = end.complete ? nullptr : comments.data();
    // The same notebook gives the same bytes: the time is the notebook's.
    // libxlsxwriter takes 0 for the current time, so the first second of 1970
    // is the earliest it can keep; an unknown time (-1) is the current one.
    properties.created = created_ >= 0 ? static_cast<time_t>(std::max<int64_t>(created_, 1)) : 0;
    Check(workbook_set_properties(workbook_, &properties));
    errno = 0;
    const lxw_error closed = workbook_close(workbook_);
    const int error = errno;
    workbook_ = nullptr;
    EndLibraryMessages(&messages_);
    if (closed != LXW_NO_ERROR) {
      FailWith(CauseOf(closed, error));
    } else if (FileSizeLimitReached()) {
      // libxlsxwriter does not check the writes of its temporary files.
      Fail(WriteFailure(file_->path(), std::strerror(EFBIG)));
    } else if (!exactEntries_.empty()) {
      if (std::string why = MakeNumbersExact(path_, exactEntries_); !why.empty()) {
        Fail(WriteFailure(file_->path(), "its numbers cannot be made exact: the workbook " + why));
      }
    }
    if (copyTo_ != nullptr && failure_.empty()) {
      CopyTo(*copyTo_);
    }
  }

  std::string Failure() const override { return failure_; }

  // One line for each cut text, then the counts.
  std::string Notice() const override {
    std::string lines = cuts_;
    if (approximated_ != 0) {
      lines += std::to_string(approximated_) +
               " cells have a display format the workbook cannot show exactly; they have the "
               "nearest number format\n";
    }
    if (const std::string charts = ChartsNotice(charts_); !charts.empty()) {
      lines += charts + "\n";
    }
    if (notDrawn_ != 0) {
      lines +=
          NotDrawnNotice(notDrawn_) + (graphs_ == XlsxGraphs::kPicture ? "" : ", no chart") + "\n";
    }
    if (undated_ != 0) {
      lines += std::to_string(undated_) +
               " cells have a date or time before or past what the workbook's dates hold; they "
               "are numbers in the general format\n";
    }
    if (!lines.empty()) {
      lines.pop_back();
    }
    return lines;
  }

 private:
  struct FieldsKey {
    uint16_t displayType, precision, alignment, attributes;
    uint32_t flags;
    bool text;
    bool operator<(const FieldsKey &o) const {
      return std::tie(displayType, precision, alignment, attributes, flags, text) <
             std::tie(o.displayType, o.precision, o.alignment, o.attributes, o.flags, o.text);
    }
  };
  struct Style {
    lxw_format *format = nullptr;
    lxw_format *general = nullptr;  // for a date format: the general one beside it
    bool date = false;
    bool day = false;
    bool exact = true;
  };

  void Fail(const std::string &why) {
    if (failure_.empty()) {
      failure_ = why;
    }
  }

  void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
      FailWith(CauseOf(error, 0));
    }
  }

  // The cause of libxlsxwriter's error: for a file it could not make or
  // write, the system's cause where it left one (`error`), a file size
  // limit's or a full file system's; else its own words.
  std::string CauseOf(lxw_error e, int error) const {
    const bool file = e == LXW_ERROR_CREATING_TMPFILE || e == LXW_ERROR_CREATING_XLSX_FILE ||
                      e == LXW_ERROR_ZIP_FILE_OPERATION;
    struct statvfs room {};
    if (file && error == 0 && FileSizeLimitReached()) {
      error = EFBIG;
    }
    if (file && error == 0 && statvfs(tmpdir_.c_str(), &room) == 0 && room.f_bavail == 0) {
      error = ENOSPC;
    }
    return file && error != 0 ? std::strerror(error) : lxw_strerror(e);
  }

  // The workbook's failure in one line: the cause libxlsxwriter's messages
  // name, else `cause`.
  void FailWith(const std::string &cause) {
    const std::string named = LibraryMessageCause(messages_.text);
    Fail(WriteFailure(file_->path(), named.empty() ? cause : named));
  }

  // The finished workbook copied to `out`, checked.
  void CopyTo(std::ostream &out) {
    std::ifstream in(path_, std::ios::binary);
    out << in.rdbuf();
    out.flush();
    if (!in) {
      Fail(WriteFailure(file_->path(), "it cannot be read back"));
    } else if (!out) {
      Fail(StreamFailure(out));
    }
  }

  lxw_worksheet *AddWorksheet(const std::string &name, const std::string &label) {
    if (workbook_ == nullptr) {
      return nullptr;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook_, names_.Take(name, label).c_str());
    if (sheet == nullptr) {
      Fail(label + ": the worksheet cannot be added");
    }
    worksheetEntry_ = WorksheetEntry(worksheets_++);
    return sheet;
  }

  // A number that libxlsxwriter's digits would not hold goes as a formula of
  // its shortest text, made the cell's value once the workbook is closed.
  void WriteNumber(lxw_row_t row, lxw_col_t column, double number, lxw_format *format) {
    const bool whole = number == std::trunc(number) && std::fabs(number) < kWholeDigitsHold;
    if (whole || SixteenDigitsHold(number)) {
      Check(worksheet_write_number(sheet_, row, column, number, format));
      return;
    }
    exactEntries_.insert(worksheetEntry_);
    Check(worksheet_write_formula_num(sheet_, row, column, NumberFormula(number).c_str(), format,
                                      number));
  }

  // The style of a cell's display fields, alignment and font attributes:
  // each distinct one is made once.
  const Style &StyleOf(const DocCell &c) {
    const bool text = c.kind == CellKind::kText;
    const FieldsKey key{text ? uint16_t{0} : c.fields.displayType,
                        text ? uint16_t{0} : c.fields.precision,
                        c.alignment,
                        c.attributes,
                        text ? 0u : c.fields.flags,
                        text};
    auto found = styles_.find(key);
    if (found != styles_.end()) {
      return found->second;
    }
    const ExcelFormat number =
        text ? ExcelFormat{} : ExcelNumberFormat(key.displayType, key.flags, key.precision);
    lxw_format *general = number.date ? FormatOf("General", c) : nullptr;
    return styles_[key] =
               Style{FormatOf(number.code, c), general, number.date, number.day, number.exact};
  }

  // The format of a number format code, with the cell's alignment and font
  // attributes: each distinct one is made once.
  lxw_format *FormatOf(const std::string &code, const DocCell &c) {
    auto &format = formats_[{code, c.alignment, c.attributes}];
    if (format != nullptr) {
      return format;
    }
    format = workbook_add_format(workbook_);
    if (code != "General") {
      format_set_num_format(format, code.c_str());
    }
    format_set_align(format, HorizontalAlignment(c.alignment));
    if ((c.attributes & QPW_FONT_BOLD) != 0) {
      format_set_bold(format);
    }
    if ((c.attributes & QPW_FONT_ITALIC) != 0) {
      format_set_italic(format);
    }
    if ((c.attributes & QPW_FONT_UNDERLINE) != 0) {
      format_set_underline(format, LXW_UNDERLINE_SINGLE);
    }
    if ((c.attributes & QPW_FONT_STRIKEOUT) != 0) {
      format_set_font_strikeout(format);
    }
    return format;
  }

  // The text of a text cell, cut to what the cell holds (each cut named).
  void WriteText(const SheetInfo &s, lxw_row_t row, lxw_col_t column, const std::string &text,
                 lxw_format *format) {
    const WorkbookText fit = CellTextForWorkbook(text);
    if (fit.cut) {
      cuts_ += SectionLabel(s) + "!" + CellAddress(column, row) + ": text cut to " +
               std::to_string(fit.kept) + " characters for the workbook\n";
    }
    Check(worksheet_write_string(sheet_, row, column, fit.text.c_str(), format));
  }

  void WriteCell(const SheetInfo &s, lxw_row_t row, lxw_col_t column, const DocCell &c) {
    if (c.kind == CellKind::kNone) {
      return;
    }
    const Style &style = StyleOf(c);
    if (c.kind == CellKind::kText) {
      WriteText(s, row, column, c.text, style.format);
      return;
    }
    if (c.kind == CellKind::kEmpty) {
      Check(worksheet_write_blank(sheet_, row, column, style.format));
      return;
    }
    const double value =
        c.kind == CellKind::kInteger ? static_cast<double>(c.fields.intValue) : c.fields.floatValue;
    if (!std::isfinite(value)) {
      // The format has no number for these: the text the notebook shows.
      WriteText(s, row, column, c.shown, style.format);
      return;
    }
    if (style.date) {
      const double serial = WorkbookSerial(value, s.dateOrigin);
      if (!ShownAsDate(serial, style.day)) {
        // The date format would show no date: the number as it stands.
        ++undated_;
        WriteNumber(row, column, value, style.general);
        return;
      }
      approximated_ += style.exact ? 0 : 1;
      WriteNumber(row, column, serial, style.format);
      return;
    }
    approximated_ += style.exact ? 0 : 1;
    WriteNumber(row, column, value, style.format);
  }

  OutputFile *file_;
  std::unique_ptr<OutputFile> own_;  // the temporary workbook copied to copyTo_
  std::ostream *copyTo_;
  double pngScale_;
  XlsxGraphs graphs_;
  XlsxChartBook charts_;
  size_t notDrawn_ = 0;  // graphs of a type the library does not draw
  std::string title_;
  int64_t created_ = -1;
  std::string path_;  // where libxlsxwriter writes the workbook
  std::string tmpdir_;
  LibraryMessages messages_;
  lxw_workbook *workbook_ = nullptr;
  lxw_worksheet *sheet_ = nullptr;
  WorksheetNames names_;
  std::map<FieldsKey, Style> styles_;
  std::map<std::tuple<std::string, uint16_t, uint16_t>, lxw_format *> formats_;
  size_t approximated_ = 0;
  unsigned worksheets_ = 0;             // worksheets added
  std::string worksheetEntry_;          // the zip entry of the last one
  std::set<std::string> exactEntries_;  // those with numbers made exact at the end
  size_t undated_ = 0;                  // date cells written as numbers
  std::string cuts_;                    // a line for each cut text
  std::string failure_;
};

}  // namespace

std::unique_ptr<Writer> MakeXlsxFileWriter(OutputFile *file, double pngScale, XlsxGraphs graphs) {
  return std::make_unique<XlsxWriter>(file, nullptr, pngScale, graphs);
}

std::unique_ptr<Writer> MakeXlsxWriter(std::ostream &out, double pngScale, XlsxGraphs graphs) {
  return std::make_unique<XlsxWriter>(nullptr, &out, pngScale, graphs);
}

bool XlsxBuilt() {
  return true;
}

}  // namespace qpwhost
