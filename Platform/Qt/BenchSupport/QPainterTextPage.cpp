/*
 * Draws lines of text into an off-screen image with a plain QPainter: the constructor fixes the
 * image's size and font, each Draw starts again from white, and PixelAt reads the result back.
 */
#include "Platform/Qt/BenchSupport/QPainterTextPage.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "Platform/Qt/QtToolboxInternal.h"

struct CQPainterTextPage::SImpl {
  QImage image;
  QFont font;
};

CQPainterTextPage::CQPainterTextPage(int width, int height, SInt16 fontNumber, SInt16 size)
    : mImpl(std::make_unique<SImpl>()) {
  mImpl->image = QImage(width, height, QImage::Format_RGB32);
  mImpl->font = QtToolbox::FontFor(fontNumber, size, normal);
}

CQPainterTextPage::~CQPainterTextPage() = default;

void CQPainterTextPage::Draw(const std::vector<SText>& texts) {
  mImpl->image.fill(Qt::white);
  QPainter painter(&mImpl->image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(mImpl->font);
  painter.setPen(Qt::black);
  const int ascent = QFontMetrics(mImpl->font).ascent();
  for (const SText& text : texts) {
    const QRect cell(text.rect.left, text.rect.top, text.rect.right - text.rect.left, text.rect.bottom - text.rect.top);
    painter.setClipRect(cell);
    // drawText takes the baseline, so the font's ascent is added to the cell's top: a top of 10
    // and an ascent of 12 put the baseline at 22.
    painter.drawText(QPoint(cell.left(), cell.top() + ascent),
                     QString::fromUtf8(text.utf8.data(), qsizetype(text.utf8.size())));
  }
}

UInt32 CQPainterTextPage::PixelAt(int h, int v) const { return mImpl->image.pixel(h, v); }
