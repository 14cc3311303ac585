// What the libraries the writers use (libxlsxwriter, librsvg through GLib)
// print on the standard error stream while they work: gathered instead of
// reaching the terminal raw, so that the writer says a failure once, in the
// program's own words.
#pragma once

#include <cstddef>
#include <string>

namespace qpwhost {

// One writer's gathering: the text printed while it lasts.
struct LibraryMessages {
  bool gathering = false;
  size_t from = 0;   // where its text starts in what is gathered
  std::string text;  // at most kLibraryMessageBytes of it, once ended
};

constexpr size_t kLibraryMessageBytes = 1 << 14;

// From now on what is printed on the C stream stderr is gathered (the
// program's own messages, through std::cerr on descriptor 2, are not). The
// stream is shared by the writers that gather at once, on any thread; each
// gets what was printed while it gathered. Does nothing when the stream
// cannot be made.
void GatherLibraryMessages(LibraryMessages *m);

// Ends m's gathering, its text in m->text; stderr is as it was once no
// writer gathers.
void EndLibraryMessages(LibraryMessages *m);

// The cause a gathered message names: what follows "System error = " in
// libxlsxwriter's lines, else the first line's text after its "[ERROR]..."
// tag; "" when there is none.
std::string LibraryMessageCause(const std::string &text);

}  // namespace qpwhost
