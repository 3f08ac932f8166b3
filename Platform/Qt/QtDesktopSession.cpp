// Windowing system, look and Qt's own language for the program on the desktop.
#include <QApplication>
#include <QColor>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdlib>
#include <memory>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/DesktopSession.h"

namespace {

// Prepares Qt for the desktop in three separate steps: the windowing platform, the style with a
// fixed light palette, and the translation of Qt's own texts. UseXWaylandWhenAvailable only
// changes the environment, so it has to run before the QApplication is created, which is when Qt
// reads the variable. The other two steps call QtToolbox::Ensure first and then act on the
// application. An environment variable holding an empty string counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The gray ramp of the appearance: 0 white, 1 to 12 ever darker in steps of 1111H per 16-bit channel.
QColor Ramp(int index) {
  // Index 7 gives 255 - 119 = 136. Index 15 reaches 0; a higher one would go negative, which is
  // not a valid colour.
  const int level = 0xFF - 0x11 * index;
  return QColor(level, level, level);
}

QPalette LightPalette() {
  const QColor black(0, 0, 0);
  const QColor white = Ramp(0);
  QPalette palette;
  // The groups are filled in one by one because disabled widgets get gray text, base and
  // highlight.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    const QColor text = disabled ? Ramp(7) : black;
    palette.setColor(group, QPalette::Window, Ramp(1));
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Base, disabled ? Ramp(1) : white);
    palette.setColor(group, QPalette::AlternateBase, Ramp(1));
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::PlaceholderText, Ramp(7));
    palette.setColor(group, QPalette::Button, Ramp(1));
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::BrightText, white);
    palette.setColor(group, QPalette::Light, white);
    palette.setColor(group, QPalette::Midlight, Ramp(2));
    palette.setColor(group, QPalette::Mid, Ramp(5));
    palette.setColor(group, QPalette::Dark, Ramp(7));
    palette.setColor(group, QPalette::Shadow, Ramp(10));
    palette.setColor(group, QPalette::Highlight, disabled ? Ramp(6) : QColor(0x30, 0x8C, 0xC6));
    palette.setColor(group, QPalette::HighlightedText, white);
    palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    palette.setColor(group, QPalette::ToolTipText, black);
    palette.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xEE));
    palette.setColor(group, QPalette::LinkVisited, QColor(0x55, 0x1A, 0x8B));
  }
  return palette;
}

// Holds the installed translator, since Qt does not take ownership of it and needs it alive while
// installed. It is null when no Japanese texts are in use.
std::unique_ptr<QTranslator>& Translator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool UseXWaylandWhenAvailable() {
  // A platform already chosen in the environment stands. Otherwise both displays must be
  // announced: WAYLAND_DISPLAY for the switch to matter, DISPLAY for an X server to connect to.
  if (IsSet("QT_QPA_PLATFORM") || !IsSet("WAYLAND_DISPLAY") || !IsSet("DISPLAY")) {
    return false;
  }
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

void ApplyDesktopLook() {
  QtToolbox::Ensure();
  // The application takes ownership of the style. If Fusion cannot be created, the current style
  // stays and only the palette changes.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  QApplication::setPalette(LightPalette());
}

bool ApplyDesktopLanguage() {
  QtToolbox::Ensure();
  std::unique_ptr<QTranslator>& translator = Translator();
  // A repeated call takes out the earlier translator before destroying it, so a false result below
  // also means that none from here remains installed.
  if (translator) {
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
  }
  if (GetBundleLocalization() != "Japanese") {
    return false;
  }
  auto japanese = std::make_unique<QTranslator>();
  if (!japanese->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(japanese.get());
  // Moving the pointer leaves the object at the same address, so the translator just installed is
  // the one kept alive.
  translator = std::move(japanese);
  return true;
}
