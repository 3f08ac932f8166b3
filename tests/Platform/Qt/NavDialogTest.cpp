/*
 * Runs the open, save and choose-folder dialogs without a user and checks what they hand back. A
 * test queues a modal response, a script of what to press, choose or cancel, and makes the call
 * that the response answers. Where callbacks are passed, Events and Filter work on the one
 * SChooser given as user data: Events flips its flag on a click, Filter reads that flag, and both
 * leave records that are checked afterwards. The response must be queued before the dialog waits
 * for it, and the dialog's reference is usable only while the dialog exists.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Navigation.h"
#include "tests/Platform/Qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The name is a Pascal string: byte 0 holds the length and the text follows without a terminator,
// so "song.mid" is an 8 and then eight characters.
std::string NameOf(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

std::string Lower(std::string text) {
  // The parameter is unsigned because tolower is undefined for negative values, which a plain char
  // can hold for bytes above 0x7F.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Names an item by its parent's ID and its own name, unlike FolderSpecOf. The path has to exist; a
// failure is only recorded by EXPECT, and the function carries on to return the specification.
FSSpec SpecOf(const fs::path& path) {
  FSRef ref;
  Boolean isFolder = false;
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder), noErr) << path;
  FSSpec spec;
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
  return spec;
}

// The specification of a folder as the program remembers one: the folder's own ID and no name.
FSSpec FolderSpecOf(const fs::path& folder) {
  FSRef ref;
  Boolean isFolder = false;
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, &isFolder), noErr);
  FSCatalogInfo info;
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID | kFSCatInfoVolume, &info, nullptr, nullptr, nullptr), noErr);
  FSSpec spec;
  // The folder's own node ID goes into parID, where an ordinary specification has the parent's. A
  // file directly inside the folder therefore has the same parID, which the tests use to check
  // where a reply points.
  spec.vRefNum = info.volume;
  spec.parID = SInt32(info.nodeID);
  return spec;
}

// Collects the file names of a reply or selection, sorted, so that the comparisons don't depend on
// the order the dialog returns. If the count can't be read it stays 0 and the result is empty.
std::vector<std::string> Names(const AEDescList& list) {
  std::vector<std::string> names;
  long count = 0;
  AECountItems(&list, &count);
  // Apple event lists are numbered from 1, so the last valid index is count itself.
  for (long i = 1; i <= count; ++i) {
    FSSpec spec;
    EXPECT_EQ(AEGetNthPtr(&list, i, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr), noErr);
    names.push_back(NameOf(spec));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The item list of the open dialog's custom area: one check box.
Handle CheckBoxItemList() {
  const std::string title = "Show all";
  // The last byte is the title's length and has to agree with the characters appended next: 8 for
  // "Show all".
  std::vector<UInt8> bytes = {0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 28, 0, 210, 5, UInt8(title.size())};
  bytes.insert(bytes.end(), title.begin(), title.end());
  // Keeps the length even. The 16 bytes above and the 8 of the title make 24, so no byte is added
  // now; a title of odd length would get one.
  if (bytes.size() % 2 != 0) {
    bytes.push_back(0);
  }
  Handle handle = nullptr;
  // PtrToHand copies the bytes, so the vector may go away. The caller owns the new handle and must
  // dispose of it, as TearDown does for the one left in the chooser.
  EXPECT_EQ(PtrToHand(bytes.data(), &handle, long(bytes.size())), noErr);
  return handle;
}

// A program's open dialog: only the listed extensions, unless its check box lifts the filter.
struct SChooser {
  // Written in lower case with the dot, since Filter lowers only the file's name before comparing.
  std::vector<std::string> extensions;
  // Flipped by Events on a click, read by Filter for each item and by Layout for the value of the
  // check box.
  bool showAll = false;
  // TearDown disposes of whatever handle is here, so a resource must be detached before it is
  // stored, and a handle must be disposed of before another replaces it.
  Handle itemList = nullptr;
  // Every message Events receives, in order, including those it does not act on.
  std::vector<NavEventCallbackMessage> messages;
  std::vector<std::pair<std::string, bool>> offered;  // name, folder
  // The custom area as Events left it at the latest kNavCBCustomize.
  Rect customRect;
  // Refreshed with each message. It outlives the dialog here, but then no longer reaches one.
  NavDialogRef context = nullptr;
  // Found at kNavCBStart when an item list was added. While it is null, Layout does nothing.
  ControlRef checkBox = nullptr;
  // Runs at the end of kNavCBStart, when the check box has been found and laid out.
  std::function<void(NavCBRecPtr)> onStart;
};

// Returning true lists the item. The offer is recorded before the decision, so refused items can
// be checked too. Comparing the end of the lowered name lets "PATCHES.MQL" pass for ".mql", but
// neither "patches.mql.bak" nor "song.midi", which does not end in ".mid".
Boolean Filter(AEDesc* item, void* info, void* callBackUD, NavFilterModes /*mode*/) {
  auto& chooser = *static_cast<SChooser*>(callBackUD);
  const auto& details = *static_cast<NavFileOrFolderInfo*>(info);
  EXPECT_EQ(item->descriptorType, typeFSS);
  FSSpec spec;
  AEGetDescData(item, &spec, sizeof spec);
  const std::string name = NameOf(spec);
  chooser.offered.emplace_back(name, details.isFolder);
  if (chooser.showAll || details.isFolder) {
    return true;
  }
  for (const std::string& extension : chooser.extensions) {
    if (Lower(name).ends_with(extension)) {
      return true;
    }
  }
  return false;
}

// Brings the check box in line with the chooser: its width, title and value. Called at the start,
// when the area changes and after each click, so the mark shown follows showAll.
void Layout(SChooser& chooser, NavCBRecPtr record) {
  if (chooser.checkBox == nullptr) {
    return;
  }
  Rect bounds;
  GetControlBounds(chooser.checkBox, &bounds);
  // At most 200 wide, and ending at least 5 short of the area's right edge. In an area from 0 to
  // 400, a box starting at 10 ends at 210; in one 150 wide it would end at 145.
  bounds.right = SInt16(std::min<int>(bounds.left + 200, record->customRect.right - 5));
  SetControlBounds(chooser.checkBox, &bounds);
  constexpr auto& title = "Selectable All Documents"_pstr;
  SetControlTitle(chooser.checkBox, title);
  SetControlValue(chooser.checkBox, chooser.showAll ? 1 : 0);
}

void Events(NavEventCallbackMessage message, NavCBRecPtr record, void* callBackUD) {
  auto& chooser = *static_cast<SChooser*>(callBackUD);
  chooser.messages.push_back(message);
  chooser.context = record->context;
  switch (message) {
    case kNavCBCustomize:
      // The first request arrives with no size, and the answer asks for 400 by 40. A later one
      // carries a size already, which is kept, so the negotiation settles.
      if (record->customRect.right == 0 && record->customRect.bottom == 0) {
        record->customRect.right = SInt16(record->customRect.left + 400);
        record->customRect.bottom = SInt16(record->customRect.top + 40);
      }
      chooser.customRect = record->customRect;
      break;
    case kNavCBStart: {
      // Without an item list, or when the dialog refuses it, checkBox keeps its old value and
      // nothing is looked up.
      if (chooser.itemList != nullptr &&
          NavCustomControl(record->context, kNavCtlAddControlList, chooser.itemList) == noErr) {
        UInt16 first = 0;
        NavCustomControl(record->context, kNavCtlGetFirstControlID, &first);
        // The program's items are numbered after the dialog's own: its item n is first + n, so the
        // only one in the list, the check box, is first + 1.
        GetDialogItemAsControl(GetDialogFromWindow(record->window), SInt16(first + 1), &chooser.checkBox);
      }
      Layout(chooser, record);
      if (chooser.onStart) {
        chooser.onStart(record);
      }
      break;
    }
    case kNavCBAdjustRect: Layout(chooser, record); break;
    case kNavCBEvent: {
      const EventRecord* event = record->eventData.eventDataParms.event;
      // Only a mouse press matters here; other events, or none at all, are left to the dialog.
      if (event == nullptr || event->what != mouseDown) {
        break;
      }
      Point where = event->where;
      GrafPtr saved = nullptr;
      GetPort(&saved);
      // GlobalToLocal converts for the current port, so the dialog's port is made current for the
      // conversion and the previous one is put back.
      SetPort(GetWindowPort(record->window));
      GlobalToLocal(&where);
      SetPort(saved);
      ControlPartCode part = 0;
      if (FindControlUnderMouse(where, record->window, &part) == nullptr) {
        break;
      }
      UInt16 first = 0;
      NavCustomControl(record->context, kNavCtlGetFirstControlID, &first);
      // FindDialogItem counts from 0 while item numbers count from 1, hence the + 1. If first is
      // 12, the check box is item 13, found as index 12, and hit - first is 1.
      const SInt16 hit = SInt16(FindDialogItem(GetDialogFromWindow(record->window), where) + 1);
      if (hit - first == 1) {
        // The flag changes before Layout and before the list is rebuilt, because both read it. The
        // dialog does not set the mark by itself; Layout does.
        chooser.showAll = !chooser.showAll;
        Layout(chooser, record);
        AEDesc location;
        ASSERT_EQ(NavCustomControl(record->context, kNavCtlGetLocation, &location), noErr);
        // Leaving for the parent folder and coming back makes the dialog fill its list again and
        // so ask Filter with the new flag. The location has to be read before leaving, or there
        // would be nowhere to return to.
        NavCustomControl(record->context, kNavCtlGotoParent, nullptr);
        NavCustomControl(record->context, kNavCtlSetLocation, &location);
        AEDisposeDesc(&location);
      }
      break;
    }
    default: break;
  }
}

// Every file the dialog lists now (multiple selection: select all, then the selection).
std::vector<std::string> Listed(NavDialogRef context) {
  // Selecting everything replaces the user's selection, and needs a dialog opened with
  // kNavAllowMultipleFiles, which the callers set. Folders are not part of the result.
  EXPECT_EQ(NavCustomControl(context, kNavCtlBrowserSelectAll, nullptr), noErr);
  AEDescList selection;
  EXPECT_EQ(NavCustomControl(context, kNavCtlGetSelection, &selection), noErr);
  std::vector<std::string> names = Names(selection);
  AEDisposeDesc(&selection);
  return names;
}

// Gives each test a fresh folder of files and folders, a default location pointing at it, and a
// chooser that accepts ".mql" and ".mid". Tests change the chooser and options before opening the
// dialog.
class NavDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtTest::ResetLayer();
    // The names try the filter at its edges: upper case, an extension in the middle, one that
    // merely begins with ".mid", and a hidden file. "song.midi" and "SONG.MIDI" are two files only
    // where the file system tells case apart.
    for (const char* name :
         {"PATCHES.MQL", "patches.mql.bak", "song.midi", "SONG.MIDI", "song.mid", "notes.txt", ".hidden.mql"}) {
      KZTest::WriteText(mFolder / name, name);
    }
    // A folder whose name would pass as a file, to show that folders are judged by kind.
    fs::create_directories(mFolder / "sub.mql");
    fs::create_directories(mFolder / "plain");
    mLocationSpec = FolderSpecOf(mFolder.Path());
    AECreateDesc(typeFSS, &mLocationSpec, sizeof mLocationSpec, &mLocation);
    mChooser.extensions = {".mql", ".mid"};
    // One file at a time unless a test adds the flag back, which those that call Listed do.
    mOptions.dialogOptionFlags = kNavDefaultNavDlogOptions & ~kNavAllowMultipleFiles;
  }
  void TearDown() override {
    AEDisposeDesc(&mLocation);
    if (mChooser.itemList != nullptr) {
      DisposeHandle(mChooser.itemList);
    }
    QtTest::ResetLayer();
  }

  OSErr Open(NavReplyRecord& reply) {
    // The chooser goes in as user data; Events and Filter both cast that pointer back to SChooser,
    // so nothing else may be passed with them.
    return NavGetFile(&mLocation, &reply, &mOptions, Events, nullptr, Filter, nullptr, &mChooser);
  }

  KZTest::TempDir mFolder;
  FSSpec mLocationSpec;
  AEDesc mLocation;
  SChooser mChooser;
  NavDialogOptions mOptions;
};

}  // namespace

TEST_F(NavDialogTest, TheFilterDecidesWhatIsListedInARealFolder) {
  mOptions.dialogOptionFlags |= kNavAllowMultipleFiles;
  std::vector<std::string> listed;
  SModalResponse response = ModalCancel(EModalLoop::OpenFile);
  // Runs while the dialog is up, the only time the context can be asked for its list.
  response.whileShown = [&](WindowRef) { listed = Listed(mChooser.context); };
  QueueModalResponse(response);
  NavReplyRecord reply;
  EXPECT_EQ(Open(reply), userCanceledErr);
  EXPECT_FALSE(reply.validRecord);
  // Files pass by extension; folders are listed whatever their names, but are not files to select.
  EXPECT_EQ(listed, (std::vector<std::string>{"PATCHES.MQL", "song.mid"}));
  // The filter was asked about every visible item of the folder, each once as what it is; the invisible one never.
  std::set<std::pair<std::string, bool>> offered(mChooser.offered.begin(), mChooser.offered.end());
  const std::set<std::pair<std::string, bool>> expected = {
      {"PATCHES.MQL", false}, {"patches.mql.bak", false}, {"song.midi", false}, {"SONG.MIDI", false},
      {"song.mid", false},    {"notes.txt", false},       {"sub.mql", true},    {"plain", true}};
  EXPECT_EQ(offered, expected);
}

TEST_F(NavDialogTest, OnlyListedFilesCanBeChosen) {
  struct Case {
    std::vector<std::string> paths;
    OSErr result;
    std::vector<std::string> chosen;
  };
  // Paths may be relative to the folder shown or absolute. A choice the dialog cannot make,
  // whether filtered out, missing or too many, ends as a cancel and leaves the reply invalid.
  const std::vector<Case> cases = {
      {{"PATCHES.MQL"}, noErr, {"PATCHES.MQL"}}, {{(mFolder / "song.mid").string()}, noErr, {"song.mid"}},
      {{"notes.txt"}, userCanceledErr, {}},                                                           // filtered out
      {{"missing.mql"}, userCanceledErr, {}},    {{"PATCHES.MQL", "song.mid"}, userCanceledErr, {}},  // one file only
  };
  for (const Case& c : cases) {
    QueueModalResponse(ModalChoose(EModalLoop::OpenFile, c.paths));
    NavReplyRecord reply;
    EXPECT_EQ(Open(reply), c.result) << c.paths.front();
    EXPECT_EQ(bool(reply.validRecord), c.result == noErr);
    if (reply.validRecord) {
      EXPECT_EQ(Names(reply.selection), c.chosen);
      EXPECT_EQ(reply.selection.descriptorType, typeAEList);
      FSSpec spec;
      // The selection is a list even for one file, so its specification is read as item 1.
      AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr);
      EXPECT_EQ(spec.parID, mLocationSpec.parID);  // in the folder shown
      NavDisposeReply(&reply);
    }
  }
}

TEST_F(NavDialogTest, TheCheckBoxOfTheCustomAreaLiftsTheFilter) {
  SetBundleLocalization("English");
  mChooser.itemList = GetResource(FourCC("DITL"), 11001);
  ASSERT_NE(mChooser.itemList, nullptr) << "the bundle's compiled resources are needed";
  // Detaching takes the handle out of the Resource Manager's hands, so that TearDown may dispose
  // of it like one made by the test.
  DetachResource(mChooser.itemList);

  struct Case {
    bool click;
    OSErr result;
  };
  // Both runs try to choose "notes.txt", which the filter refuses. Without the click the dialog
  // ends as cancelled; with it the filter is lifted first and the choice succeeds.
  for (const Case& c : {Case{false, userCanceledErr}, Case{true, noErr}}) {
    // The chooser serves both runs, so what the first left behind is cleared before the second.
    mChooser.showAll = false;
    mChooser.messages.clear();
    mChooser.checkBox = nullptr;
    SModalResponse response = ModalChoose(EModalLoop::OpenFile, {"notes.txt"});
    std::string title;
    // Starts as true so that the check below fails if whileShown never reads the box.
    bool checked = true;
    QRect frame;
    response.whileShown = [&](WindowRef window) {
      Str255 text = {};
      GetControlTitle(mChooser.checkBox, text);
      title.assign(reinterpret_cast<const char*>(text + 1), text[0]);
      const auto boxes = GetQtContentWidget(window)->findChildren<QCheckBox*>();
      ASSERT_EQ(boxes.size(), 1);
      checked = boxes.front()->isChecked();
      frame = boxes.front()->geometry();
      if (c.click) {
        EXPECT_EQ(RenderWindowToPNG(window, QtTest::ScreenshotPath("open-dialog.png").string()), noErr);
      }
    };
    // The response is queued at the dialog's start, when the number of the check box is known.
    mChooser.onStart = [&response, click = c.click](NavCBRecPtr record) {
      UInt16 first = 0;
      NavCustomControl(record->context, kNavCtlGetFirstControlID, &first);
      if (click) {
        // The same number, first + 1, that Events looks for when it handles the press.
        response.controls = {{SInt32(first + 1), 1}};
      }
      QueueModalResponse(response);
    };
    NavReplyRecord reply;
    EXPECT_EQ(Open(reply), c.result);
    EXPECT_EQ(title, "Selectable All Documents");
    EXPECT_FALSE(checked);
    // 200 wide at most, and inside the 400-pixel area asked for.
    EXPECT_EQ(frame.width(), 200);
    EXPECT_EQ(mChooser.customRect.right - mChooser.customRect.left, 400);
    EXPECT_EQ(mChooser.customRect.bottom - mChooser.customRect.top, 40);
    EXPECT_EQ(mChooser.showAll, c.click);
    if (c.click) {
      EXPECT_EQ(GetControlValue(mChooser.checkBox), 0);  // the dialog is gone: its controls with it
      ASSERT_TRUE(reply.validRecord);
      EXPECT_EQ(Names(reply.selection), std::vector<std::string>{"notes.txt"});
      NavDisposeReply(&reply);
    }
    // The area is negotiated twice, first without a size and then with the one asked for, before
    // the dialog starts.
    const std::vector<NavEventCallbackMessage> start = {kNavCBCustomize, kNavCBCustomize, kNavCBStart,
                                                        kNavCBAdjustRect};
    // Four messages at the start, then the accept or cancel, then the terminate: 4 + 2 = 6. The
    // lookups from the end below rely on this.
    ASSERT_GE(mChooser.messages.size(), 6u);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), mChooser.messages.begin()));
    EXPECT_EQ(mChooser.messages.back(), kNavCBTerminate);
    EXPECT_EQ(mChooser.messages[mChooser.messages.size() - 2], c.result == noErr ? kNavCBAccept : kNavCBCancel);
    EXPECT_EQ(std::count(mChooser.messages.begin(), mChooser.messages.end(), kNavCBEvent), c.click ? 1 : 0);
  }
  SetBundleLocalization("");
}

TEST_F(NavDialogTest, AClickOnTheCheckBoxReachesTheProgram) {
  mChooser.itemList = CheckBoxItemList();
  SModalResponse response = ModalChoose(EModalLoop::OpenFile, {"notes.txt"});
  std::vector<bool> checked;
  // Reads the box before the first click and after each of three, so four values are recorded for
  // every dialog shown.
  response.whileShown = [&](WindowRef window) {
    const auto boxes = GetQtContentWidget(window)->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 1);
    checked.push_back(boxes.front()->isChecked());
    boxes.front()->click();  // the program sets the value, and lifts its filter
    checked.push_back(boxes.front()->isChecked());
    boxes.front()->click();
    checked.push_back(boxes.front()->isChecked());
    boxes.front()->click();
    checked.push_back(boxes.front()->isChecked());
  };
  QueueModalResponse(response);
  NavReplyRecord reply;
  EXPECT_EQ(Open(reply), noErr);
  // Three clicks leave the box on, which is why the filter is lifted and "notes.txt" can be chosen
  // when the response goes on.
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(mChooser.showAll);
  EXPECT_EQ(Names(reply.selection), std::vector<std::string>{"notes.txt"});
  NavDisposeReply(&reply);

  // A program that ignores the click leaves the box as it was.
  DisposeHandle(mChooser.itemList);
  mChooser.itemList = CheckBoxItemList();
  // Passes on everything but kNavCBEvent, so showAll is never flipped. It has no captures because
  // the dialog takes a plain function pointer.
  const auto ignore = [](NavEventCallbackMessage message, NavCBRecPtr record, void* callBackUD) {
    if (message != kNavCBEvent) {
      Events(message, record, callBackUD);
    }
  };
  // The three clicks above left this true, which would lift the filter from the start and let the
  // choice succeed.
  mChooser.showAll = false;
  checked.clear();
  QueueModalResponse(response);
  EXPECT_EQ(NavGetFile(&mLocation, &reply, &mOptions, ignore, nullptr, Filter, nullptr, &mChooser), userCanceledErr);
  EXPECT_EQ(checked, (std::vector<bool>{false, false, false, false}));
}

TEST_F(NavDialogTest, WithoutItemListOrCustomAreaTheDialogStillFilters) {
  // With no item list checkBox stays null, so Layout returns at once and the filter works on its
  // own.
  mChooser.itemList = nullptr;
  std::vector<std::string> listed;
  mOptions.dialogOptionFlags |= kNavAllowMultipleFiles;
  SModalResponse response = ModalCancel(EModalLoop::OpenFile);
  response.whileShown = [&](WindowRef window) {
    listed = Listed(mChooser.context);
    EXPECT_TRUE(GetQtContentWidget(window)->findChildren<QCheckBox*>().isEmpty());
    // Adding an item list is for the start of the dialog only.
    Handle late = CheckBoxItemList();
    // The refused handle still belongs to the test, which disposes of it.
    EXPECT_EQ(NavCustomControl(mChooser.context, kNavCtlAddControlList, late), kNavWrongDialogStateErr);
    DisposeHandle(late);
  };
  QueueModalResponse(response);
  NavReplyRecord reply;
  EXPECT_EQ(NavGetFile(&mLocation, &reply, &mOptions, Events, nullptr, Filter, nullptr, &mChooser), userCanceledErr);
  EXPECT_EQ(listed, (std::vector<std::string>{"PATCHES.MQL", "song.mid"}));
  // The old-style call disposed of its dialog: a reference kept from it reaches nothing.
  AEDesc location;
  EXPECT_EQ(NavCustomControl(mChooser.context, kNavCtlGetLocation, &location), paramErr);
}

TEST_F(NavDialogTest, TheDefaultLocationAndItsSelection) {
  struct Case {
    FSSpec location;
    bool select;
    std::string folder;  // shown, relative to the test folder
    std::vector<std::string> selected;
  };
  // A folder's specification opens that folder. A file's opens the folder holding it, and the file
  // is selected only when the option asks for it.
  const std::vector<Case> cases = {
      {FolderSpecOf(mFolder.Path()), false, ".", {}},
      {FolderSpecOf(mFolder / "plain"), false, "plain", {}},
      {SpecOf(mFolder / "song.mid"), true, ".", {"song.mid"}},
      {SpecOf(mFolder / "song.mid"), false, ".", {}},
  };
  for (const Case& c : cases) {
    AEDesc location;
    AECreateDesc(typeFSS, &c.location, sizeof c.location, &location);
    // Replaces the fixture's flags entirely, so that selecting the default location is the only
    // option that differs between cases.
    mOptions.dialogOptionFlags = c.select ? NavDialogOptionFlags(kNavSelectDefaultLocation) : 0;
    SModalResponse response = ModalCancel(EModalLoop::OpenFile);
    std::string shown;
    std::vector<std::string> selected;
    response.whileShown = [&](WindowRef) {
      AEDesc folder;
      ASSERT_EQ(NavCustomControl(mChooser.context, kNavCtlGetLocation, &folder), noErr);
      FSSpec spec;
      AEGetDescData(&folder, &spec, sizeof spec);
      shown = NameOf(spec);
      AEDisposeDesc(&folder);
      AEDescList selection;
      NavCustomControl(mChooser.context, kNavCtlGetSelection, &selection);
      selected = Names(selection);
      AEDisposeDesc(&selection);
    };
    QueueModalResponse(response);
    NavReplyRecord reply;
    EXPECT_EQ(NavGetFile(&location, &reply, &mOptions, Events, nullptr, Filter, nullptr, &mChooser), userCanceledErr);
    // "." stands for the test folder, whose real name is only known from its path.
    EXPECT_EQ(shown, c.folder == "." ? mFolder.Path().filename().string() : c.folder);
    EXPECT_EQ(selected, c.selected);
    AEDisposeDesc(&location);
  }
}

TEST_F(NavDialogTest, TheSaveDialogNamesTheFileToSave) {
  // An existing file, so that saving under its name counts as replacing.
  KZTest::WriteText(mFolder / "old.mql", "x");
  struct Case {
    SModalResponse response;
    OSErr result;
    std::string name;
    bool replacing;
  };
  const std::vector<Case> cases = {
      {ModalButton(EModalLoop::SaveFile, 1), noErr, "Untitled.mql", false},  // the proposed name
      {[] {
         // The lambda is called on the spot: it lets the typed name be set on a response that goes
         // straight into a constant list.
         SModalResponse r = ModalButton(EModalLoop::SaveFile, 1);
         r.text = "new.mql";
         return r;
       }(),
       noErr, "new.mql", false},
      {ModalChoose(EModalLoop::SaveFile, {(mFolder / "old.mql").string()}), noErr, "old.mql", true},
      {ModalCancel(EModalLoop::SaveFile), userCanceledErr, "", false},
  };
  for (const Case& c : cases) {
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    const std::string proposed = "Untitled.mql";
    // A Pascal string again: "Untitled.mql" gives 12 in byte 0 and its characters in bytes 1 to
    // 12.
    options.savedFileName[0] = UInt8(proposed.size());
    std::memcpy(options.savedFileName + 1, proposed.data(), proposed.size());
    QueueModalResponse(c.response);
    NavReplyRecord reply;
    EXPECT_EQ(NavPutFile(&mLocation, &reply, &options, Events, FourCC("MQL "), FourCC("MQL "), &mChooser), c.result);
    EXPECT_EQ(bool(reply.validRecord), c.result == noErr);
    if (reply.validRecord) {
      ASSERT_EQ(Names(reply.selection), std::vector<std::string>{c.name});
      FSSpec spec;
      AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr);
      EXPECT_EQ(spec.parID, mLocationSpec.parID);
      EXPECT_EQ(bool(reply.replacing), c.replacing) << c.name;
      // The save is completed while the reply still holds its selection, so this comes before
      // NavDisposeReply.
      EXPECT_EQ(NavCompleteSave(&reply, kNavTranslateInPlace), noErr);
      NavDisposeReply(&reply);
    }
  }
  EXPECT_EQ(GetModalHistory().back().kind, EModalLoop::SaveFile);
}

TEST_F(NavDialogTest, TheDialogObjectsGiveFolderAndNameApart) {
  NavDialogCreationOptions options;
  NavGetDefaultDialogCreationOptions(&options);
  // Created here and therefore owned here; it is released only after the dialog that was given it
  // is gone.
  options.saveFileName = CFStringCreateWithCString(nullptr, "ライブラリ.mql", kCFStringEncodingUTF8);
  NavDialogRef dialog = nullptr;
  ASSERT_EQ(NavCreatePutFileDialog(&options, 0, 0, nullptr, nullptr, &dialog), noErr);
  NavDialogSetDefaultLocation(dialog, &mLocation, false);
  NavReplyRecord reply;
  // Before the dialog has run there is no answer to fetch.
  EXPECT_EQ(NavDialogGetReply(dialog, &reply), kNavWrongDialogStateErr);
  NavDisposeReply(&reply);
  QueueModalResponse(ModalButton(EModalLoop::SaveFile, 1));
  ASSERT_EQ(NavDialogRun(dialog), noErr);
  EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionSaveAs);
  ASSERT_EQ(NavDialogGetReply(dialog, &reply), noErr);
  // The selection holds the destination folder and saveFileName the name, whereas NavPutFile above
  // returns a specification of the file itself.
  ASSERT_EQ(Names(reply.selection), std::vector<std::string>{mFolder.Path().filename().string()});
  ASSERT_NE(reply.saveFileName, nullptr);
  // Room for the name in UTF-8: five kana of 3 bytes and ".mql" make 19, and the terminator 20.
  char name[64] = {};
  CFStringGetCString(reply.saveFileName, name, sizeof name, kCFStringEncodingUTF8);
  EXPECT_STREQ(name, "ライブラリ.mql");
  NavDisposeReply(&reply);
  NavDialogDispose(dialog);
  CFRelease(options.saveFileName);

  // Choosing a folder.
  ASSERT_EQ(NavCreateChooseFolderDialog(nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
  NavDialogSetDefaultLocation(dialog, &mLocation, false);
  QueueModalResponse(ModalChoose(EModalLoop::ChooseFolder, {"plain"}));
  ASSERT_EQ(NavDialogRun(dialog), noErr);
  EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionChoose);
  ASSERT_EQ(NavDialogGetReply(dialog, &reply), noErr);
  // Here the selection is the chosen folder itself, not the one it was chosen in.
  EXPECT_EQ(Names(reply.selection), std::vector<std::string>{"plain"});
  NavDisposeReply(&reply);
  NavDialogDispose(dialog);
}
