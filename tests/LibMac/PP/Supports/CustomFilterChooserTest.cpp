// The application's open dialog over a real folder: which files it lists, the check box that lifts the
// filter, and a picture of the dialog with its check box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibMac/PP/Supports/CCustomFilterChooser.h"
#include "Platform/WindowLayer/Dialogs.h"
#include "Platform/WindowLayer/Windows.h"
#include "tests/LibMac/PP/Supports/SupportsTestSupport.h"
#include "tests/support/FileSpec.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using KZTest::SpecOf;
using SupportsTest::P;
using SupportsTest::Text;

constexpr SInt16 kItemList = 11001;
constexpr OSType kMidiType = FourCC("Midi");
// The dialog's own items come first; the check box is the first item of the list added after them.
constexpr SInt32 kCheckBoxItem = 11;

const std::vector<OSType> kTypes{kMidiType};
const std::vector<std::string> kExtensions{".mql", ".mid"};

TEST(IsEqualExt, ComparesTheEndIgnoringCaseAndFromTheLastDotExactly) {
  struct SCase {
    const char* name;
    const char* extension;
    bool equal;
  };
  const SCase cases[] = {
      {"PATCHES.MQL", ".mql", true},  // the end, any case
      {"Live.mql", ".mql", true},
      {"patches.mql.bak", ".mql", false},  // only the last dot counts
      {"song.midi", ".mid", true},         // the comparison ends with the extension
      {"SONG.MIDI", ".mid", false},        // ... and is exact
      {"song.MID", ".mid", true},
      {"song.mi", ".mid", false},  // the name ends first
      {"mid", ".mid", false},
      {"nodot", ".mid", false},
      {"a.b", "", true},  // an empty extension matches any name with a dot
      {"nodot", "", false},
      {".mid", ".mid", true},
      {"x.Mid", ".*d", true},  // a "*" skips to the next character after it, in any case
      {"x.mxyd", ".m*d", true},
      {"x.mxy", ".m*d", false},
      {"x.abc", ".*", true},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CCustomFilterChooser::IsEqualExt(P(c.name), P(c.extension)), c.equal)
        << c.name << " against " << c.extension;
  }
}

// The check box of the dialog's custom area, as the dialog shows it.
struct SCheckBox {
  bool present = false;
  std::string title;
  // A value of -1 keeps a missing check box apart from one that is switched off, which is 0.
  SInt16 value = -1;
};

SCheckBox CheckBoxOf(WindowRef window) {
  SCheckBox box;
  DialogRef dialog = GetDialogFromWindow(window);
  ControlRef control = nullptr;
  // The number of items is checked before item 11 is asked for. A window that is no dialog, a list
  // without the added item and an item that is no control all give the default box, with present
  // false.
  if (dialog == nullptr || CountDITL(dialog) < kCheckBoxItem ||
      GetDialogItemAsControl(dialog, kCheckBoxItem, &control) != noErr || control == nullptr) {
    return box;
  }
  Str255 title;
  GetControlTitle(control, title);
  box.present = true;
  box.title = Text(title);
  box.value = GetControlValue(control);
  return box;
}

// A folder with the files of the open dialog's rules; the dialog starts in it (at Live.mql).
class CustomFilterChooser : public SupportsTest::ScriptedTest {
 protected:
  void SetUp() override {
    ScriptedTest::SetUp();
    for (const char* name :
         {"PATCHES.MQL", "Live.mql", "patches.mql.bak", "song.midi", "SONG.MIDI", "notes.txt", ".hidden.mql"}) {
      // The tests turn on names and types, so one character is enough as the content of each file.
      KZTest::WriteText(mFolder / name, "x");
    }
    fs::create_directory(mFolder / "Sub Folder");
    mStart = SpecOf(mFolder / "Live.mql");
  }

  // Chooses `name` (relative to the folder the dialog shows) from a dialog over the application's lists.
  bool Choose(CCustomFilterChooser& chooser, SModalResponse response, FSSpec& chosen, bool showAll = false) {
    // The response has to be queued before the dialog opens, because AskOpenOneFile returns only
    // after the dialog has been answered.
    QueueModalResponse(std::move(response));
    return chooser.AskOpenOneFile(kTypes, kExtensions, chosen, mStart, showAll);
  }

  KZTest::TempDir mRoot;
  // This is initialized from mRoot, so it must stay declared after it.
  fs::path mFolder = mRoot.Path();
  FSSpec mStart;
};

// Whether a file is listed shows in the result: a scripted choice of a name that the filter hides
// makes AskOpenOneFile return false. A new chooser for each name keeps one case from affecting the
// next.
TEST_F(CustomFilterChooser, ListsTheFilesOfTheExtensionsAndNothingElse) {
  struct SCase {
    const char* name;
    bool listed;
  };
  const SCase cases[] = {
      {"PATCHES.MQL", true}, {"Live.mql", true},   {"patches.mql.bak", false}, {"song.midi", true},
      {"SONG.MIDI", false},  {"notes.txt", false}, {".hidden.mql", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CCustomFilterChooser chooser(kItemList, 1);
    FSSpec chosen;
    const bool result = Choose(chooser, ModalChoose(EModalLoop::OpenFile, {c.name}), chosen);
    EXPECT_EQ(result, c.listed);
    if (c.listed) {
      // The name was given without a folder, so this holds only if the dialog started in the
      // folder of mStart.
      EXPECT_EQ(chosen, SpecOf(mFolder / c.name)) << "the dialog did not start in the remembered folder";
    }
    const NavDialogOptionFlags flags = chooser.GetDialogOptions()->dialogOptionFlags;
    EXPECT_EQ(flags & kNavAllowMultipleFiles, 0u);
    EXPECT_EQ(flags & kNavAllowInvisibleFiles, 0u);
  }
}

// The filter is called directly with made-up file information, so the names need not exist on
// disk. A folder passes whatever its name is; "untyped" has no extension and passes only with the
// type Midi; song.midi has no type and passes by its extension.
TEST_F(CustomFilterChooser, FoldersAndFilesOfAListedTypeAlwaysPass) {
  CCustomFilterChooser chooser(kItemList, 1);
  struct SCase {
    const char* name;
    bool folder;
    OSType type;
    bool listed;
  };
  const SCase cases[] = {
      {"Sub Folder", true, 0, true},       {"folder.txt", true, 0, true},
      {"untyped", false, kMidiType, true}, {"untyped", false, FourCC("TEXT"), false},
      {"notes.txt", false, 0, false},      {"song.midi", false, 0, true},
  };
  SModalResponse response = ModalCancel(EModalLoop::OpenFile);
  // The filter is called while the dialog is up, when the chooser already has the lists given to
  // AskOpenOneFile.
  response.whileShown = [&](OpaqueWindowPtr*) {
    for (const SCase& c : cases) {
      const FSSpec spec = SpecOf(mFolder / c.name);
      AEDesc item;
      ASSERT_EQ(AECreateDesc(typeFSS, &spec, sizeof spec, &item), noErr);
      NavFileOrFolderInfo info;
      info.isFolder = c.folder;
      info.fileAndFolder.fileInfo.finderInfo.fdType = c.type;
      EXPECT_EQ(CCustomFilterChooser::FilterProc(&item, &info, &chooser, kNavFilteringBrowserList) != 0, c.listed)
          << c.name;
      AEDisposeDesc(&item);
    }
    // An item that is no file specification is not filtered.
    AEDesc other;
    AECreateDesc(typeChar, "x", 1, &other);
    NavFileOrFolderInfo info;
    // With a typeChar descriptor there is no name or type to compare, so the item is let through.
    EXPECT_TRUE(CCustomFilterChooser::FilterProc(&other, &info, &chooser, kNavFilteringBrowserList));
    AEDisposeDesc(&other);
  };
  FSSpec chosen;
  QueueModalResponse(std::move(response));
  // The scripted answer is a cancel, so false is expected here; the checks themselves ran in the
  // callback.
  EXPECT_FALSE(chooser.AskOpenOneFile(kTypes, kExtensions, chosen, mStart, false));
}

TEST_F(CustomFilterChooser, TheCheckBoxLiftsTheFilterAndPutsItBackInTheSameFolder) {
  {
    SCOPED_TRACE("switched on");
    CCustomFilterChooser chooser(kItemList, 1);
    SModalResponse response = ModalChoose(EModalLoop::OpenFile, {"notes.txt"});
    // Item 11 is set to 1 before the choice is made. Without that notes.txt would be refused,
    // since neither list covers it.
    response.controls = {{kCheckBoxItem, 1}};
    response.whileShown = [](OpaqueWindowPtr* window) {
      const SCheckBox box = CheckBoxOf(window);
      ASSERT_TRUE(box.present);
      EXPECT_EQ(box.title, Text(CCustomFilterChooser::sControlTextEn));
      // The callback sees the dialog before the scripted change, so the box is still off here and
      // becomes 1 afterwards.
      EXPECT_EQ(box.value, 0);
    };
    FSSpec chosen;
    EXPECT_TRUE(Choose(chooser, response, chosen));
    EXPECT_TRUE(chooser.IsShowAll());
    EXPECT_EQ(chosen, SpecOf(mFolder / "notes.txt"));
  }
  // These runs start with every file shown and switch the box off. The filter must then hide
  // notes.txt again and still offer PATCHES.MQL. Both names are needed: the first shows that the
  // filter is back, the second that the list is not simply empty.
  for (const auto& [name, listed] : {std::pair{"notes.txt", false}, std::pair{"PATCHES.MQL", true}}) {
    SCOPED_TRACE(std::string("switched off, then ") + name);
    CCustomFilterChooser chooser(kItemList, 1);
    SModalResponse response = ModalChoose(EModalLoop::OpenFile, {name});
    response.controls = {{kCheckBoxItem, 0}};
    response.whileShown = [](OpaqueWindowPtr* window) { EXPECT_EQ(CheckBoxOf(window).value, 1); };
    FSSpec chosen;
    // The last argument opens the dialog with the box already on, which is the 1 that the callback
    // checks.
    EXPECT_EQ(Choose(chooser, response, chosen, true), listed);
    EXPECT_FALSE(chooser.IsShowAll());
    if (listed) {
      EXPECT_EQ(chosen, SpecOf(mFolder / name)) << "the list was rebuilt somewhere else";
    }
  }
}

// With no types and no extensions there is nothing to filter by, so notes.txt can be chosen at
// once and a box to lift the filter would have no use.
TEST_F(CustomFilterChooser, WithBothListsEmptyEveryFileIsListedAndThereIsNoCheckBox) {
  CCustomFilterChooser chooser(kItemList, 1);
  SModalResponse response = ModalChoose(EModalLoop::OpenFile, {(mFolder / "notes.txt").string()});
  response.whileShown = [](OpaqueWindowPtr* window) { EXPECT_FALSE(CheckBoxOf(window).present); };
  QueueModalResponse(std::move(response));
  FSSpec chosen;
  // The lists are passed here directly because Choose would hand over the application's own.
  EXPECT_TRUE(chooser.AskOpenOneFile({}, {}, chosen, mStart, false));
  EXPECT_EQ(chosen, SpecOf(mFolder / "notes.txt"));
}

TEST_F(CustomFilterChooser, CancellingGivesFalseWithoutAnException) {
  CCustomFilterChooser chooser(kItemList, 1);
  // The spec starts with a known value, so that the check after the cancel can tell that it was
  // left alone.
  FSSpec chosen = mStart;
  EXPECT_FALSE(Choose(chooser, ModalCancel(EModalLoop::OpenFile), chosen));
  EXPECT_EQ(chosen, mStart);
  EXPECT_FALSE(chooser.IsValid());
}

// When the item list cannot be found, the dialog opens without the check box. The filter must
// still work in both directions: notes.txt is refused, then Live.mql is accepted by the same
// chooser.
TEST_F(CustomFilterChooser, AMissingItemListLeavesTheFilterWorking) {
  CCustomFilterChooser chooser(12345, 1);
  SModalResponse response = ModalChoose(EModalLoop::OpenFile, {"notes.txt"});
  response.whileShown = [](OpaqueWindowPtr* window) { EXPECT_FALSE(CheckBoxOf(window).present); };
  FSSpec chosen;
  EXPECT_FALSE(Choose(chooser, response, chosen));
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {"Live.mql"}));
  EXPECT_TRUE(chooser.AskOpenOneFile(kTypes, kExtensions, chosen, mStart, false));
}

// Pictures of the dialog with its check box, in English and in Japanese.
TEST_F(CustomFilterChooser, RendersTheDialogWithItsCheckBox) {
  struct SCase {
    const char* locale;
    const char* picture;
    const unsigned char* title;
  };
  const SCase cases[] = {
      {"en_US.UTF-8", "open-dialog.png", CCustomFilterChooser::sControlTextEn},
      {"ja_JP.UTF-8", "open-dialog-ja.png", CCustomFilterChooser::sControlTextJp},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale has to be in force before the chooser is made and shown, as the language of the
    // check box title depends on it.
    const SupportsTest::StLocale locale(c.locale);
    CCustomFilterChooser chooser(kItemList, 1);
    SModalResponse response = ModalCancel(EModalLoop::OpenFile);
    const fs::path picture = SupportsTest::ScreenshotPath(c.picture);
    // A picture from an earlier run would satisfy the check at the end, so it is removed first.
    fs::remove(picture);
    // The window can only be drawn while the dialog is up, so the picture is taken in the
    // callback, before the scripted cancel closes it.
    response.whileShown = [&](OpaqueWindowPtr* window) {
      EXPECT_EQ(CheckBoxOf(window).title, Text(c.title));
      EXPECT_EQ(RenderWindowToPNG(window, picture.string()), noErr);
    };
    FSSpec chosen;
    Choose(chooser, response, chosen);
    EXPECT_TRUE(fs::exists(picture));
  }
}

}  // namespace
