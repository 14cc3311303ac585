// Standard output as the program writes it: through a buffer that keeps the
// cause of the first failed write, and on a terminal through a filter that
// shows control characters escaped (shown_name.h), so that notebook text
// cannot act on the terminal; files and pipes take the bytes as they are.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "host/output/output_file.h"

namespace qpwhost {

// Text for a terminal: passes what it is given to `to` with its control
// characters escaped.
class TerminalBuffer : public ExplainedBuffer {
 public:
  explicit TerminalBuffer(FdOutputBuffer *to);
  std::string WriteFailure() const override { return to_->WriteFailure(); }
  // Passes on a UTF-8 sequence left cut at the end as its bytes.
  bool Finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Pass(bool last);

  FdOutputBuffer *to_;
  std::string held_;
  std::string escaped_;
};

// Standard output for a run: fd 1 through an FdOutputBuffer, escaped when it
// is a terminal and `escape` (the text forms).
struct StandardOutput {
  // std::cout gets its buffer back.
  ~StandardOutput();
  FdOutputBuffer buffer{nullptr};
  TerminalBuffer terminal{&buffer};
  std::streambuf *saved = nullptr;
  bool said = false;  // its failure was given once
};

// Makes std::cout write through *out.
void UseStandardOutput(bool escape, StandardOutput *out);

// Flushes std::cout: "" when everything reached standard output, else
// "standard output: cannot be written: CAUSE" (once; "" after that).
std::string FlushStandardOutput(StandardOutput *out);

// Gives descriptors 0, 1 and 2 that are closed a descriptor on /dev/null
// that fails every transfer, so that no file the program opens takes their
// place and a write to a closed standard output fails.
void HoldStandardDescriptors();

}  // namespace qpwhost
