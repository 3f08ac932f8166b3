// The program on the desktop: XWayland on a Wayland session, one light look whatever the desktop's theme,
// and Qt's own texts of the open dialog in Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/DesktopSession.h"
#include "Platform/WindowLayer/Navigation.h"
#include "tests/Platform/Qt/QtTestSupport.h"
#include "tests/support/Locale.h"
#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// Environment variables set or removed for one scope, put back afterwards.
class StEnvironment {
 public:
  // Reads the former value before changing each variable and copies it into a string, since setenv
  // and unsetenv may invalidate the pointer that getenv returned. An empty optional removes the
  // variable, while an empty string leaves it set but empty.
  StEnvironment(std::vector<std::pair<std::string, std::optional<std::string>>> changes) {
    for (const auto& [name, value] : changes) {
      const char* former = std::getenv(name.c_str());
      mFormer.emplace_back(name, former != nullptr ? std::optional<std::string>(former) : std::nullopt);
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
  }
  // Puts the values back in the order of the changes, so a name may occur just once in the list: a
  // second entry would record the first change's value and restore that one last.
  ~StEnvironment() {
    for (const auto& [name, value] : mFormer)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  // A copy would restore the variables a second time, at the end of its own life.
  StEnvironment(const StEnvironment&) = delete;
  StEnvironment& operator=(const StEnvironment&) = delete;

 private:
  // Name and value before the change; nullopt means the variable was not set and is removed again.
  std::vector<std::pair<std::string, std::optional<std::string>>> mFormer;
};

// Keeps "not set" and "set but empty" apart, which a plain string could not.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Setting a colour without naming a group sets it for the active, inactive and disabled groups
// alike. The test's checks of Inactive and Disabled colours therefore also start from dark ones.
// Roles not listed here, such as Mid and Dark, keep their default.
QPalette DarkPalette() {
  QPalette dark;
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
    dark.setColor(role, QColor(0x2A, 0x2A, 0x2A));
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
  }
  return dark;
}

}  // namespace

TEST(DesktopSession, WaylandSessionsGoThroughXWaylandUnlessTheUserChose) {
  struct Case {
    // The three variables as they stand before the call; nullopt is a variable that is not set.
    std::optional<std::string> platform, wayland, display;
    bool chosen;
    // QT_QPA_PLATFORM after the call. Where nothing is chosen it equals the platform column.
    std::optional<std::string> result;
  };
  const std::optional<std::string> none;
  const std::vector<Case> cases = {
      {none, "wayland-0", ":0", true, "xcb"},
      {"", "wayland-0", ":0", true, "xcb"},              // empty is no choice
      {"wayland", "wayland-0", ":0", false, "wayland"},  // the user's choice stands
      {"offscreen", "wayland-0", ":0", false, "offscreen"},
      {none, "wayland-0", none, false, none},  // no XWayland: Wayland it is
      {none, "wayland-0", "", false, none},
      {none, none, ":0", false, none},  // an X session needs nothing
      {none, "", ":0", false, none},
  };
  for (const Case& c : cases) {
    // Lives until the end of the loop body, so both checks see this case's variables. Its
    // destructor also undoes what the tested function wrote to QT_QPA_PLATFORM, and the next case
    // starts from the former state.
    StEnvironment environment(
        {{"QT_QPA_PLATFORM", c.platform}, {"WAYLAND_DISPLAY", c.wayland}, {"DISPLAY", c.display}});
    EXPECT_EQ(UseXWaylandWhenAvailable(), c.chosen) << c.platform.value_or("-") << c.wayland.value_or("-");
    // Compares optionals, so a variable left set to an empty string would not pass for nullopt.
    EXPECT_EQ(Variable("QT_QPA_PLATFORM"), c.result);
  }
}

TEST(DesktopSession, UnderADarkThemeTheWidgetsKeepTheLightLookOfThePanes) {
  QtTest::ResetLayer();
  // What a dark desktop theme does to a program: a dark palette and a style of its own.
  // The test's style goes with the test, unless replacing it already took it away.
  const QPointer<QStyle> windows = QStyleFactory::create(QStringLiteral("Windows"));
  // QApplication takes ownership of the style and may delete it when another one replaces it; the
  // QPointer then turns null by itself.
  QApplication::setStyle(windows.data());
  // The dark style and palette must be in place before ApplyDesktopLook, or the checks would pass
  // with a default look that was light from the start.
  QApplication::setPalette(DarkPalette());
  ApplyDesktopLook();
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  const QPalette palette = QApplication::palette();
  struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb colour;
  };
  // The panes' colours: white content, the ramp's lightest gray for frames and buttons, black text.
  for (const Role& r :
       {Role{QPalette::Active, QPalette::Window, 0xEEEEEE}, Role{QPalette::Active, QPalette::Base, 0xFFFFFF},
        Role{QPalette::Active, QPalette::Button, 0xEEEEEE}, Role{QPalette::Active, QPalette::Text, 0x000000},
        Role{QPalette::Active, QPalette::WindowText, 0x000000}, Role{QPalette::Active, QPalette::ButtonText, 0x000000},
        Role{QPalette::Inactive, QPalette::Base, 0xFFFFFF}, Role{QPalette::Disabled, QPalette::Text, 0x888888},
        Role{QPalette::Active, QPalette::Mid, 0xAAAAAA}, Role{QPalette::Active, QPalette::Dark, 0x888888}}) {
    // QRgb carries the alpha in its top byte, so an opaque 0xFFEEEEEE is masked to 0xEEEEEE before
    // it is compared with the table.
    EXPECT_EQ(palette.color(r.group, r.role).rgb() & 0xFFFFFF, r.colour) << r.group << "/" << r.role;
  }
  // A widget made now gets it.
  QLineEdit field;
  EXPECT_EQ(field.palette().color(QPalette::Base).rgb() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(field.style()->name().toLower(), "fusion");
  // Deletes the style just when it still exists and is no longer in use; deleting the
  // application's current style would leave QApplication with a dangling pointer.
  if (windows != nullptr && windows.data() != QApplication::style()) delete windows.data();
}

// Runs in a process of its own because Qt reads QT_STYLE_OVERRIDE when the application object is
// made, which is too late to try in this one.
TEST(DesktopSession, AStyleOverrideOfTheDesktopDoesNotReachTheProgram) {
  // A program of the window layer started under a desktop that asks for another style.
  KZTest::TempDir folder;
  // The probe ends with status 2 without a name and a log, so both are given although this run
  // logs no event. KZ_PROBE_LOOK makes it print its colours and end before it enters the event
  // loop.
  KZTool::SChildOptions options;
  options.argv = {KZ_DESKTOP_PROBE};
  options.environment = {{"KZ_PROBE_NAME", "kz500-look"},  {"KZ_PROBE_LOG", (folder.Path() / "log").string()},
                         {"KZ_PROBE_LOOK", "1"},           {"XDG_RUNTIME_DIR", folder.Path().string()},
                         {"QT_STYLE_OVERRIDE", "windows"}, {"QT_QPA_PLATFORM", "offscreen"}};
  const auto run = KZTool::RunToEnd(options, 20s);
  // Status 0 alone proves little, as the probe also returns it after handing its files over; the
  // line looked for below is what shows the look.
  EXPECT_EQ(run.status, 0) << run.output;
  // The probe prints the style in lower case and drops the "#" of each colour, so "#eeeeee" comes
  // as "eeeeee". Searching lets other output stand around the line.
  EXPECT_NE(run.output.find("look fusion eeeeee ffffff 000000\n"), std::string::npos) << run.output;
}

// The program's open dialog in Japanese: its custom area from the resources, Qt's own texts translated.
namespace {

// Shared by the test and JapaneseEvents through the callback's user data: the test provides
// itemList, the callback fills in checkBox.
struct SJapaneseDialog {
  Handle itemList = nullptr;
  ControlRef checkBox = nullptr;
};

void JapaneseEvents(NavEventCallbackMessage message, NavCBRecPtr record, void* callBackUD) {
  auto& dialog = *static_cast<SJapaneseDialog*>(callBackUD);
  // Right and bottom are still zero when no size has been asked for yet. Once they are set, later
  // customize messages leave the rectangle alone. With left 10 and top 20 the request becomes
  // right 410 and bottom 60.
  if (message == kNavCBCustomize && record->customRect.right == 0 && record->customRect.bottom == 0) {
    record->customRect.right = SInt16(record->customRect.left + 400);
    record->customRect.bottom = SInt16(record->customRect.top + 40);
  } else if (message == kNavCBStart &&
             NavCustomControl(record->context, kNavCtlAddControlList, dialog.itemList) == noErr) {
    // The added items are numbered after the dialog's own, so item 1 of the list has the number
    // first + 1.
    UInt16 first = 0;
    NavCustomControl(record->context, kNavCtlGetFirstControlID, &first);
    GetDialogItemAsControl(GetDialogFromWindow(record->window), SInt16(first + 1), &dialog.checkBox);
  }
}

}  // namespace

TEST(DesktopSession, TheOpenDialogSpeaksJapaneseWithQtsOwnTexts) {
  QtTest::ResetLayer();
  KZTest::StLocale locale("ja_JP.UTF-8");
  // Comes before ApplyDesktopLanguage and GetResource, since both the Qt texts and the item list
  // are expected in this language.
  SetBundleLocalization("Japanese");
  ASSERT_TRUE(ApplyDesktopLanguage()) << "Qt's Japanese translation (qt6-translations-l10n) is needed";
  KZTest::TempDir folder;
  KZTest::WriteText(folder.Path() / "ライブラリ.mql", "x");
  FSRef ref;
  Boolean isFolder = false;
  // The start folder takes three steps, from path to FSRef to FSSpec to descriptor, because
  // NavGetFile wants its location as an AEDesc.
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.Path().c_str()), &ref, &isFolder), noErr);
  FSSpec spec;
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
  AEDesc location;
  AECreateDesc(typeFSS, &spec, sizeof spec, &location);

  SJapaneseDialog dialog;
  dialog.itemList = GetResource(FourCC("DITL"), 11001);
  ASSERT_NE(dialog.itemList, nullptr);
  // Detached, the handle belongs to the test and no longer to the resource file, so DisposeHandle
  // may free it below. It has to live through NavGetFile, where JapaneseEvents hands it to the
  // dialog.
  DetachResource(dialog.itemList);
  // Filled while the dialog is on screen and checked after it has closed, when its widgets can no
  // longer be asked.
  QStringList labels;
  QStringList buttons;
  QString checkBox;
  SModalResponse response = ModalCancel(EModalLoop::OpenFile);
  response.whileShown = [&](WindowRef window) {
    QWidget* content = GetQtContentWidget(window);
    for (const QLabel* label : content->findChildren<QLabel*>()) labels << label->text();
    for (const QAbstractButton* button : content->findChildren<QAbstractButton*>()) {
      // Buttons without a text, such as those with just an icon, would add empty entries. Of the
      // rest, a check box's text goes to checkBox and any other into a new entry, which
      // emplace_back returns by reference.
      if (button->text().isEmpty()) continue;
      (button->inherits("QCheckBox") ? checkBox : buttons.emplace_back()) = button->text();
    }
    EXPECT_EQ(RenderWindowToPNG(window, QtTest::ScreenshotPath("open-dialog-japanese.png").string()), noErr);
  };
  // Must be queued before NavGetFile, which does not return until the dialog is answered.
  QueueModalResponse(response);
  NavDialogOptions options;
  options.dialogOptionFlags &= ~kNavAllowMultipleFiles;
  NavReplyRecord reply;
  // The last argument comes back to JapaneseEvents as callBackUD. The queued cancel is what makes
  // the result userCanceledErr.
  EXPECT_EQ(NavGetFile(&location, &reply, &options, JapaneseEvents, nullptr, nullptr, nullptr, &dialog),
            userCanceledErr);
  AEDisposeDesc(&location);
  DisposeHandle(dialog.itemList);

  // Qt's own texts: the folder, file name and file type labels, the Open and Cancel buttons.
  EXPECT_TRUE(labels.contains(QStringLiteral("ファイル名(&N):")) || labels.contains(QStringLiteral("ファイル名:")))
      << labels.join(QLatin1Char('|')).toStdString();
  // filter() keeps the entries that contain the text, so a shortcut mark or a colon around it does
  // no harm, while the size still demands exactly one such label.
  EXPECT_TRUE(labels.filter(QStringLiteral("ファイルの種類")).size() == 1)
      << labels.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(buttons.filter(QStringLiteral("キャンセル")).size() == 1) << buttons.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(buttons.filter(QStringLiteral("開く")).size() == 1) << buttons.join(QLatin1Char('|')).toStdString();
  // The program's own check box from the Japanese resources.
  EXPECT_EQ(checkBox, QStringLiteral("すべての書類を選択可能"));

  // The localization outlives the test body, so it is set back by hand. English gives the opposite
  // answer to the Japanese call above.
  SetBundleLocalization("English");
  EXPECT_FALSE(ApplyDesktopLanguage());
  SetBundleLocalization("");
  QtTest::ResetLayer();
}
