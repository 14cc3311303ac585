// The host library (libqpwhost): what a front end needs to read notebooks
// through the filter library and write them in any form.
//
//   FilterApi api;                                   // session/filter_api.h
//   LoadFilterLibrary(path, &api, &error);           // or FilterApiFromGetRtns(&PxGetRtns)
//   FileCheck check = CheckNotebookFile(path);       // what the file is, before the library
//   FdFile file; OpenFdFile(path, &file, &error);    // or a MemoryFile over bytes
//   std::unique_ptr<Writer> json = MakeJsonWriter(std::cout);
//   ReadRequest request; request.fileSize = FdFileSize(file);
//   ReadOutcome r = ReadNotebook(api, &file.host, request, {"name"}, {json.get()});
//   EndNotebook({complete, reason}, {json.get()});
//
// A front end of its own implements Writer (model/writer.h): it receives each
// sheet row by row as the library completes it and each graph as its drawing,
// and nothing holds a whole notebook.
#pragma once

#include "host/classify/file_check.h"
#include "host/file/fd_file.h"
#include "host/file/memory_file.h"
#include "host/library/filter_api.h"
#include "host/model/notebook_read.h"
#include "host/model/section_selection.h"
#include "host/model/writer.h"
#include "host/read/read_from.h"
#include "host/session/problems.h"
#include "host/write/background_writer.h"
#include "host/write/writers.h"
