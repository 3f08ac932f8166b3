// The user manual as a PDF: a text source in a small Markdown subset (headings, paragraphs, lists, tables,
// emphasis, code spans) laid out on A4 pages with page numbers, by the window layer's text engine. For the
// build-time tool tools/make_manual; needs no display.
#pragma once

#include <string>
#include <vector>

struct SManualPdf {
  std::string source;  // the Markdown file (UTF-8)
  std::string output;  // the PDF to write
  // In order of preference: a character the first family lacks comes from the next (Latin text in a Latin
  // font, Japanese in a Japanese one). Each must be installed: the manual is not made in a stand-in font.
  std::vector<std::string> fontFamilies;
  std::string title;  // the PDF's title; empty: the source's first heading
};

// Writes the PDF; false with the reason in `error` (missing source or font, nothing written).
bool RenderManualPdf(const SManualPdf& manual, std::string* error);
