/*
 * Gathers a notebook's graphs by running the host library's reader with a single writer that
 * appends each graph it is handed to the caller's vector.
 */
#include "support/graph_drawings.h"

#include <gtest/gtest.h>

#include "host/file/fd_file.h"
#include "host/model/notebook_read.h"
#include "qpwfilter.h"

namespace qpwtest {

namespace {

class Collector : public qpwhost::Writer {
 public:
  Collector(std::vector<GraphDrawing> *graphs,
            const std::function<void(const qpwhost::HostCall &)> &observer)
      : graphs_(graphs), observer_(observer) {}
  // An empty std::function converts to false, so calls are asked for only when an observer was
  // given.
  bool SeesCalls() const override { return static_cast<bool>(observer_); }
  void Call(const qpwhost::HostCall &call) override {
    if (observer_) {
      observer_(call);
    }
  }
  void Graph(const qpwhost::GraphInfo &g, const qpwhost::Drawing &d) override {
    graphs_->push_back({g, d});
  }

 private:
  std::vector<GraphDrawing> *graphs_;
  // Held by reference: the caller's function, or the default argument's temporary, lives until
  // ReadGraphDrawings returns, longer than the collector.
  const std::function<void(const qpwhost::HostCall &)> &observer_;
};

}  // namespace

std::vector<GraphDrawing> ReadGraphDrawings(
    const std::string &path, const std::function<void(const qpwhost::HostCall &)> &observer) {
  std::vector<GraphDrawing> graphs;
  qpwhost::FdFile file;
  std::string error;
  EXPECT_TRUE(qpwhost::OpenFdFile(path.c_str(), &file, &error)) << error;
  Collector collector(&graphs, observer);
  qpwhost::ReadOutcome r = qpwhost::ReadNotebook(qpwhost::FilterApiFromGetRtns(&PxGetRtns),
                                                 &file.host, {}, {}, {&collector});
  qpwhost::CloseFdFile(&file);
  // Both texts must be empty for the reading to pass; otherwise the test is marked failed, yet the
  // graphs gathered so far are still returned.
  EXPECT_EQ(r.refusal, "");
  EXPECT_EQ(r.sectionFault, "");
  return graphs;
}

}  // namespace qpwtest
