// A page of one-line texts drawn with one QPainter into an image, in the font that a font number and size of
// the window layer draw with: the baseline against which the benchmarks measure drawing through QuickDraw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

class CQPainterTextPage {
 public:
  // A text at its rectangle (left, top, right, bottom), UTF-8.
  struct SText {
    Rect rect;
    std::string utf8;
  };

  CQPainterTextPage(int width, int height, SInt16 fontNumber, SInt16 size);
  ~CQPainterTextPage();
  CQPainterTextPage(const CQPainterTextPage&) = delete;
  CQPainterTextPage& operator=(const CQPainterTextPage&) = delete;

  // Erases the image and draws every text at its rectangle's top left, cut to the rectangle.
  void Draw(const std::vector<SText>& texts);
  // A pixel of the image (so that the drawing cannot be left out).
  UInt32 PixelAt(int h, int v) const;

 private:
  struct SImpl;
  std::unique_ptr<SImpl> mImpl;
};
