// The program's menu bar from the bundle's resources, set up as start-up does (the Window menu before
// Settings, the quit item of the File menu removed), and every command key travelling the real way: a key
// press on a window's widget, the toolbox's key event, the class library's menu-key lookup, the target's
// chain.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/PowerPlant/LApplication.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Menus.h"
#include "tests/Platform/Qt/QtTestSupport.h"
#include "tests/support/Locale.h"

namespace {

// Takes every command and remembers it.
class CRecordingCommander : public LCommander {
 public:
  explicit CRecordingCommander(LCommander* super) : LCommander(super) {}
  std::vector<CommandT> obeyed;
  Boolean ObeyCommand(CommandT command, void*) override {
    obeyed.push_back(command);
    return true;
  }
  void FindCommandStatus(CommandT, Boolean& outEnabled, Boolean&, UInt16&, Str255) override { outEnabled = true; }
};

// The application's event handlers without its event loop.
class CKeyApplication : public LApplication {
 public:
  using LApplication::InstallHandlers;
  using LApplication::RemoveHandlers;
};

struct SKey {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  CommandT command;
};

const std::vector<SKey>& CommandKeys() {
  static const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  static const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  static const std::vector<SKey> keys = {
      {"New", Qt::Key_N, ctrl, cmd_New},
      {"Open", Qt::Key_O, ctrl, cmd_Open},
      {"Close", Qt::Key_W, ctrl, cmd_Close},
      {"Save", Qt::Key_S, ctrl, cmd_Save},
      {"Save As", Qt::Key_S, ctrlShift, cmd_SaveAs},
      {"Duplicate", Qt::Key_D, ctrl, FourCC("Dupl")},
      {"Quit", Qt::Key_Q, ctrl, cmd_Quit},  // the application menu's, once the File menu's is gone
      {"Undo", Qt::Key_Z, ctrl, FourCC("Eund")},
      {"Cut", Qt::Key_X, ctrl, FourCC("Ecut")},
      {"Copy", Qt::Key_C, ctrl, FourCC("Ecpy")},
      {"Insert", Qt::Key_V, ctrl, FourCC("Eins")},
      {"Replace", Qt::Key_V, ctrlShift, FourCC("Erpl")},
      {"Exchange", Qt::Key_E, ctrl, FourCC("Eexc")},
      {"Select All", Qt::Key_A, ctrl, FourCC("Esel")},
      {"Read All", Qt::Key_R, ctrl, FourCC("Rall")},
      {"Read Selected", Qt::Key_R, ctrlShift, FourCC("Rsel")},
      {"Write All", Qt::Key_T, ctrl, FourCC("Wall")},
      {"Write Selected", Qt::Key_T, ctrlShift, FourCC("Wsel")},
  };
  return keys;
}

class ShippedMenus : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    QtTest::ResetLayer();
    // The system script follows the locale, as the texts of the localisation do in the program.
    mLocale.emplace(std::string(GetParam()) == "Japanese" ? "ja_JP.UTF-8" : "en_US.UTF-8");
    SetBundleLocalization(GetParam());
    SetApplicationMenuName("KZ-500 Librarian");
    LCommander::ResetTarget();
    mApplication = std::make_unique<CKeyApplication>();
    mApplication->InstallHandlers();
    mBar = std::make_unique<LMenuBar>(128);
    // What start-up does: the Window menu in front of Settings, the quit items out of the File menu.
    mBar->InstallMenu(new LMenu(134), 133);
    if (LMenu* file = mBar->FetchMenu(129)) {
      file->RemoveCommand(cmd_Quit);
    }
    mTarget = std::make_unique<CRecordingCommander>(mApplication.get());
    LCommander::SwitchTarget(mTarget.get());
  }
  void TearDown() override {
    LCommander::ResetTarget();
    mTarget.reset();
    mBar.reset();
    DrawMenuBar();
    mApplication->RemoveHandlers();
    mApplication.reset();
    SetApplicationMenuName("");
    SetBundleLocalization("");
    mLocale.reset();
    QtTest::ResetLayer();
  }

  // The commands that one key press on the window reached.
  std::vector<CommandT> Press(WindowRef window, const SKey& key) {
    mTarget->obeyed.clear();
    const QChar letter(QLatin1Char(char('a' + (key.qtKey - Qt::Key_A))));
    QKeyEvent press(QEvent::KeyPress, key.qtKey, key.modifiers,
                    (key.modifiers & Qt::ShiftModifier) ? QString(letter.toUpper()) : QString(letter));
    QCoreApplication::sendEvent(GetQtContentWidget(window), &press);
    QKeyEvent release(QEvent::KeyRelease, key.qtKey, key.modifiers);
    QCoreApplication::sendEvent(GetQtContentWidget(window), &release);
    DispatchPendingEvents();
    return mTarget->obeyed;
  }

  std::optional<KZTest::StLocale> mLocale;
  std::unique_ptr<CKeyApplication> mApplication;
  std::unique_ptr<LMenuBar> mBar;
  std::unique_ptr<CRecordingCommander> mTarget;
};

std::vector<QString> Titles(const QMenuBar& bar) {
  std::vector<QString> titles;
  for (const QAction* action : bar.actions()) titles.push_back(action->text());
  return titles;
}

}  // namespace

TEST_P(ShippedMenus, EveryCommandKeyReachesItsCommand) {
  QtTest::StWindow window(kDocumentWindowClass, Rect{60, 60, 360, 560});
  SelectWindow(window);
  for (const SKey& key : CommandKeys()) {
    EXPECT_EQ(Press(window, key), std::vector<CommandT>{key.command}) << key.name;
  }
  // A key no menu has is a key for the target, not a command.
  EXPECT_TRUE(Press(window, {"Ctrl+Shift+N", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, 0}).empty());
  // While a modal window is up the desktop's Quit key does nothing.
  QtTest::StWindow modal(kMovableModalWindowClass, Rect{100, 100, 200, 300});
  ASSERT_EQ(BeginAppModalStateForWindow(modal), noErr);
  EXPECT_TRUE(Press(modal, {"Quit", Qt::Key_Q, Qt::ControlModifier, cmd_Quit}).empty());
  EndAppModalStateForWindow(modal);
}

TEST_P(ShippedMenus, TheBarAndItsKeysClashNowhere) {
  std::vector<ResIDT> order;
  for (LMenu* menu = nullptr; mBar->FindNextMenu(menu);) order.push_back(menu->GetMenuID());
  EXPECT_EQ(order, (std::vector<ResIDT>{129, 130, 131, 133, 134}));
  for (const ResIDT id : {129, 130, 131, 133, 134}) EXPECT_TRUE(mBar->FetchMenu(id)->IsInstalled()) << id;
  EXPECT_EQ(mBar->FetchMenu(129)->IndexFromCommand(cmd_Quit), 0);
  EXPECT_EQ(mBar->FetchMenu(129)->GetItemCount(), 15);

  // Every key with its modifiers names one item of the bar, the application menu included; no digits, which
  // the Window menu gives its windows.
  std::map<std::pair<CharParameter, UInt8>, std::string> owners;
  std::vector<MenuRef> menus{GetApplicationMenu()};
  for (LMenu* menu = nullptr; mBar->FindNextMenu(menu);) menus.push_back(menu->GetMacMenuH());
  for (MenuRef menu : menus) {
    for (MenuItemIndex item = 1; item <= CountMenuItems(menu); ++item) {
      CharParameter key = 0;
      GetItemCmd(menu, item, &key);
      if (key == 0) continue;
      UInt8 modifiers = 0;
      GetMenuItemModifiers(menu, item, &modifiers);
      const std::string name = std::to_string(GetMenuID(menu)) + "/" + std::to_string(item);
      EXPECT_FALSE(key >= '0' && key <= '9') << name;
      const auto [at, added] = owners.emplace(std::make_pair(key, modifiers), name);
      EXPECT_TRUE(added) << name << " has the key of " << at->second;
    }
  }
  EXPECT_EQ(owners.size(), CommandKeys().size());
}

TEST_P(ShippedMenus, TheMenusShowTheirKeysInTheirLanguage) {
  QtTest::StWindow window(kDocumentWindowClass, Rect{60, 60, 360, 700});
  DrawMenuBar();
  QMenuBar* bar = GetQtWindowMenuBar(window);
  ASSERT_NE(bar, nullptr);
  const bool japanese = std::string(GetParam()) == "Japanese";
  std::vector<QString> titles = Titles(*bar);
  // The desktop's Help menu follows once the program has asked for it (other tests of this run may have).
  if (titles.size() == 7) titles.pop_back();
  const std::vector<QString> expected =
      japanese ? std::vector<QString>{"KZ-500 Librarian", "ファイル", "編集", "KZ-500", "ウインドウ", "設定"}
               : std::vector<QString>{"KZ-500 Librarian", "File", "Edit", "KZ-500", "Window", "Settings"};
  EXPECT_EQ(titles, expected);
  // Item texts with the keys after a tab, as the bar shows them.
  const auto labels = [&](int menu) {
    std::vector<QString> texts;
    for (const QAction* action : bar->actions()[menu]->menu()->actions()) texts.push_back(action->text());
    return texts;
  };
  const std::vector<QString> file = labels(1);
  ASSERT_EQ(file.size(), 15u);
  EXPECT_EQ(file[4], japanese ? "保存\tCtrl+S" : "Save\tCtrl+S");
  EXPECT_EQ(file[5], japanese ? "別名で保存…\tCtrl+Shift+S" : "Save As…\tCtrl+Shift+S");
  const std::vector<QString> edit = labels(2);
  ASSERT_EQ(edit.size(), 11u);
  EXPECT_EQ(edit[0], japanese ? "取り消す\tCtrl+Z" : "Undo\tCtrl+Z");
  EXPECT_EQ(edit[7], japanese ? "置き換え\tCtrl+Shift+V" : "Replace\tCtrl+Shift+V");
  const std::vector<QString> unit = labels(3);
  ASSERT_EQ(unit.size(), 5u);
  EXPECT_EQ(unit[1],
            japanese ? "KZ-500 から選択したパッチを読み込む\tCtrl+Shift+R" : "Read Selected from KZ-500\tCtrl+Shift+R");
  EXPECT_EQ(unit[3], japanese ? "KZ-500 へすべて書き込む\tCtrl+T" : "Write All to KZ-500\tCtrl+T");

  // Pictures of the bar and of the open Edit menu.
  const std::string suffix = japanese ? "-ja" : "-en";
  EXPECT_EQ(RenderWindowToPNG(window, QtTest::ScreenshotPath("shipped-menu-bar" + suffix + ".png").string()), noErr);
  QMenu* editMenu = bar->actions()[2]->menu();
  editMenu->ensurePolished();
  editMenu->adjustSize();
  EXPECT_TRUE(editMenu->grab().save(
      QString::fromStdString(QtTest::ScreenshotPath("shipped-edit-menu" + suffix + ".png").string())));
  QMenu* unitMenu = bar->actions()[3]->menu();
  unitMenu->adjustSize();
  EXPECT_TRUE(unitMenu->grab().save(
      QString::fromStdString(QtTest::ScreenshotPath("shipped-unit-menu" + suffix + ".png").string())));
}

INSTANTIATE_TEST_SUITE_P(Localizations, ShippedMenus, testing::Values("English", "Japanese"));
