// JSON output of several notebooks on one stream, each part naming its
// notebook: a document on a line of its own (JSON Lines) with "file" as its
// first member, or "file" first on every line of a form that writes JSON
// Lines already (the cell listing).
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace qpwhost {

enum class NamedJson {
  kDocument,  // one JSON value: written on one line, its blanks between tokens left out
  kLines      // JSON Lines: each line's object gets "file" first
};

// Passes what is written to it on to `out`, with the notebook's path
// (`fileJson`, a JSON string) put in as `form` says.
class NamedJsonBuffer : public std::streambuf {
 public:
  NamedJsonBuffer(std::ostream &out, std::string fileJson, NamedJson form);
  NamedJsonBuffer(const NamedJsonBuffer &) = delete;
  NamedJsonBuffer &operator=(const NamedJsonBuffer &) = delete;

  // Ends the document's line (kDocument); passes on what is held.
  void Finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void Pass(char c);
  void Drain();

  std::ostream &out_;
  std::string fileJson_;
  NamedJson form_;
  bool inString_ = false;
  bool escaped_ = false;
  bool lineStart_ = true;   // kLines: before a line's first byte; kDocument: before its first '{'
  bool afterFile_ = false;  // "file" was just put in: a separator goes before what follows
  std::string pending_;
  char put_[8192];
};

}  // namespace qpwhost
