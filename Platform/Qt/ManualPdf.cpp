/*
 * Turns a Markdown file into an A4 PDF. RenderManualPdf first makes sure a Qt application object
 * exists, then Render reads the source, checks the fonts, lays the text out in a QTextDocument and
 * prints that through a QPdfWriter. The source and font checks come before the old output is
 * removed, so a failure there leaves an earlier PDF in place. Each failure in Render passes
 * through one helper that fills the error string, if there is one, and yields false.
 */
#include "Platform/Qt/ManualPdf.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdlib>
#include <memory>

#include "Platform/Qt/QtToolboxInternal.h"

namespace {

constexpr qreal kBodyPoints = 10.5;
constexpr qreal kMarginMillimetres = 20;

// A build tool has no display to talk to: text layout needs only the fonts. The application made here lives
// while the manual is laid out, and goes before the program ends.
std::unique_ptr<QGuiApplication> MakeApplication() {
  QtToolbox::KeepLeakSuppressions();
  // An application that is already running is used as it is; null then means that the caller has
  // nothing to destroy.
  if (QCoreApplication::instance() != nullptr) {
    return nullptr;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication refers to argc and argv for as long as it lives, so they must outlast this
  // function.
  static int argc = 1;
  static char name[] = "make_manual";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// The multiline option lets ^ and $ match at each line, so the heading need not open the file. "#
// User Manual" gives "User Manual"; "## Setup" does not match, as a blank must follow the first #.
QString FirstHeading(const QString& markdown) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^#\\s+(.+)$"), QRegularExpression::MultilineOption).match(markdown);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// Tables as a reader expects them: thin single rules, the header row shaded.
void StyleTables(QTextDocument& document) {
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) {
      continue;
    }
    // A copy: nothing changes in the document until setFormat below.
    QTextTableFormat format = table->format();
    format.setBorder(0.5);
    format.setBorderBrush(QColor(0x88, 0x88, 0x88));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setHeaderRowCount(1);  // repeated at the top of the next page
    table->setFormat(format);
    for (int column = 0; column < table->columns(); ++column) {
      QTextTableCell cell = table->cellAt(0, column);
      // Starts from the cell's present format so that the shading adds to it instead of replacing
      // it.
      QTextCharFormat shaded = cell.format();
      shaded.setBackground(QColor(0xEE, 0xEE, 0xEE));
      cell.setFormat(shaded);
    }
  }
}

bool Render(const SManualPdf& manual, std::string* error) {
  const auto fail = [error](const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
  QFile source(QString::fromStdString(manual.source));
  if (!source.open(QIODevice::ReadOnly)) {
    return fail("cannot read " + manual.source);
  }
  const QString markdown = QString::fromUtf8(source.readAll());
  QStringList families;
  for (const std::string& family : manual.fontFamilies) {
    // Qt would quietly substitute another font for a missing family, so the name is looked up
    // first.
    if (!QFontDatabase::families().contains(QString::fromStdString(family))) {
      return fail("the font family \"" + family + "\" is not installed");
    }
    families << QString::fromStdString(family);
  }
  if (families.isEmpty()) {
    return fail("no font family given");
  }

  QTextDocument document;
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(kBodyPoints);
  font.setStyleHint(QFont::SansSerif);
  document.setDefaultFont(font);
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  document.setDocumentMargin(0);
  // Needs the tables that setMarkdown has just made, so it must follow it.
  StyleTables(document);
  const QString title = manual.title.empty() ? FirstHeading(markdown) : QString::fromStdString(manual.title);

  // Success is told by the file being there, so a manual of an earlier build must not stand in for it.
  const QString output = QString::fromStdString(manual.output);
  if (QFile::exists(output) && !QFile::remove(output)) return fail("cannot replace " + manual.output);
  QPdfWriter writer(output);
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("KZ-500 Librarian"));
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                  QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                  QPageLayout::Millimeter));
  document.print(&writer);
  // print() returns nothing, which leaves the file itself as the only sign of success.
  if (!QFile::exists(output)) {
    return fail("cannot write " + manual.output);
  }
  return true;
}

}  // namespace

bool RenderManualPdf(const SManualPdf& manual, std::string* error) {
  // Held in a local so that it outlives the document and the writer inside Render.
  const std::unique_ptr<QGuiApplication> application = MakeApplication();
  return Render(manual, error);
}
