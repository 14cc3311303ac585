// What the libraries the writers use (libxlsxwriter, librsvg through GLib)
// print on the standard error stream while they work: gathered instead of
// reaching the terminal raw, so that the writer says a failure once, in the
// program's own words.
#pragma once

#include <cstdio>
#include <string>

namespace qpwhost {

struct LibraryMessages {
  FILE *saved = nullptr;    // the stream stderr named before
  FILE *capture = nullptr;  // the stream that gathers into `text`
  std::string text;         // at most kLibraryMessageBytes of what was printed
};

constexpr size_t kLibraryMessageBytes = 1 << 14;

// From now on what is printed on the C stream stderr goes to m->text (the
// program's own messages, through std::cerr on descriptor 2, do not). Does
// nothing when the stream cannot be made.
void GatherLibraryMessages(LibraryMessages *m);

// stderr as it was; m->text keeps what was gathered.
void EndLibraryMessages(LibraryMessages *m);

// The cause a gathered message names: what follows "System error = " in
// libxlsxwriter's lines, else the first line's text after its "[ERROR]..."
// tag; "" when there is none.
std::string LibraryMessageCause(const std::string &text);

}  // namespace qpwhost
