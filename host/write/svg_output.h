// A graph section's drawing as an SVG 1.1 picture: the drawing frame is the
// view box (logical units, y downward), filled with the frame's background
// colour, and every figure follows in the order it was sent, with the pen,
// brush and font that were in force for it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/model/drawing.h"
#include "host/model/writer.h"

namespace qpwhost {

struct SvgOptions {
  std::string title;       // UTF-8, written as the picture's <title> when not empty
  std::string idPrefix;    // prefix of the pattern ids (pictures sharing a page differ)
  bool standalone = true;  // an XML declaration first (a file), or none (inline in HTML)
  std::string notDrawn;    // UTF-8: a graph the library does not draw, said in the picture
};

// The options of a graph section's picture: titled with its label, and for a
// type the library does not draw, saying so.
SvgOptions GraphSvgOptions(const GraphInfo &graph);

// True for a graph of a type the library does not draw.
bool GraphNotDrawn(const GraphInfo &graph);

// The line on `count` such graphs for a writer of pictures: "2 graphs are of
// a type that is not drawn; their pictures say so".
std::string NotDrawnNotice(size_t count);

// Writes the picture. The output depends only on the drawing and the options.
void WriteSvg(const Drawing &drawing, const SvgOptions &options, std::ostream &out);

// The file name of graph section number n (from 1) in an SVG directory:
// "graph-01.svg". Names never come from the notebook.
std::string SvgFileName(size_t number);

// The picture of a graph section inside an HTML page (no XML declaration;
// pattern ids prefixed by the section's index so pictures never share one).
void WriteInlineSvg(const GraphInfo &graph, const Drawing &drawing, std::ostream &out);

}  // namespace qpwhost
