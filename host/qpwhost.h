// The host library (libqpwhost, installed as <qpwhost/qpwhost.h>): what a
// front end needs to read notebooks through the filter library and write
// them in any form. A front end of its own implements Writer
// (model/writer.h): it receives each sheet row by row as the library
// completes it and each graph as its drawing, and nothing holds a whole
// notebook. examples/print_cells is one, whole:
//
//   class PrintCells : public qpwhost::Writer {
//    public:
//     void Row(const qpwhost::SheetInfo &sheet, const qpwhost::RowCells &row) override {
//       for (uint32_t i = 0; i < row.cells.size(); ++i) {
//         if (!qpwhost::IsBlank(row.cells[i])) {
//           std::cout << qpwhost::SectionLabel(sheet) << '!'
//                     << qpwhost::CellAddress(sheet.firstColumn + i, row.row) << '\t'
//                     << row.cells[i].shown << '\n';
//         }
//       }
//     }
//   };
//
//   PrintCells cells;
//   const qpwhost::ReadResult r =
//       qpwhost::ReadFrom(qpwhost::FilterApiFromGetRtns(&PxGetRtns),  // the linked library
//                         qpwhost::Source::Path(argv[1]), {}, {&cells});
//   if (r.status != qpwhost::ReadStatus::kComplete) {
//     std::cerr << r.message << '\n';  // the one line on how it ended
//   }
//
// ReadFrom classifies the file first, reads it through the library, ends
// every writer's notebook and says in one status how it went (read/).
// LoadFilterLibrary loads the library with dlopen instead (library/). The
// writers of qpwview's forms are made by write/writers.h, or by name from
// the table of write/forms.h; MakePngFilesWriter and MakeXlsxWriter give a
// writer that fails, saying so, in a build without their libraries.
#pragma once

#include "host/library/filter_api.h"
#include "host/library/library_path.h"
#include "host/model/section_selection.h"
#include "host/model/writer.h"
#include "host/read/read_from.h"
#include "host/write/forms.h"
#include "host/write/writers.h"
