/*
 * Runs the Navigation Services open dialog with a filter of its own and a check box that turns the
 * filter off. The AskOpen methods end in RunFiltered, which stores the lists and passes this
 * object as callback data to NavGetFile. While the dialog runs, FilterProc decides on each item
 * from mShowAll and the lists, and EventProc forwards events to HandleNavEvent, which adds, lays
 * out and toggles the check box. mShowAll links the two: a click changes it, and the browser is
 * then made to ask the filter again. The item list handle lives from the start event to the
 * terminate event, with the destructor as fallback.
 */
#include "LibMac/PP/Supports/CCustomFilterChooser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "LibMac/PP/Supports/NavDialogSupport.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/UModalAlerts.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/Script.h"

namespace {

constexpr ResType kItemListType = FourCC("DITL");
// The custom area asked for when Navigation Services proposes none.
constexpr SInt16 kCustomWidth = 400;
constexpr SInt16 kCustomHeight = 40;
constexpr SInt16 kCheckBoxWidth = 200;
constexpr SInt16 kCheckBoxRightMargin = 5;
// Compared with the top byte of an osEvt message, which tells suspend and resume from other such
// events.
constexpr UInt32 kSuspendResumeMessage = 1;

void ThrowIfError(OSStatus error) {
  if (error != noErr) {
    throw ExceptionCode(error);
  }
}

unsigned char Lower(unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); }

// Both strings are length-prefixed. For "SONG.MID" and ".mid" the tail starts at index 1 + (8 - 4)
// = 5, the dot. An empty ending matches nothing here.
bool EndsWithIgnoringCase(const unsigned char* name, const unsigned char* ending) {
  const std::size_t length = name[0];
  const std::size_t endLength = ending[0];
  if (endLength == 0 || endLength > length) {
    return false;
  }
  const unsigned char* tail = name + 1 + (length - endLength);
  for (std::size_t i = 0; i < endLength; ++i) {
    if (Lower(tail[i]) != Lower(ending[1 + i])) {
      return false;
    }
  }
  return true;
}

// The length byte holds at most 255, so longer text is cut to its first 255 bytes. No terminating
// zero is written.
void ToPString(const std::string& text, Str255 out) {
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

// The port of a window for the lifetime, so that global points can be made local to it.
class StWindowPort {
 public:
  // GlobalToLocal works in the current port, so the window's port is made current and the former
  // one is put back by the destructor.
  explicit StWindowPort(WindowRef window) {
    GetPort(&mSaved);
    SetPort(GetWindowPort(window));
  }
  ~StWindowPort() { SetPort(mSaved); }
  StWindowPort(const StWindowPort&) = delete;
  StWindowPort& operator=(const StWindowPort&) = delete;

 private:
  GrafPtr mSaved = nullptr;
};

}  // namespace

// The title language is settled once, from the system's region code, and is not looked up again
// while the dialog runs.
CCustomFilterChooser::CCustomFilterChooser(SInt16 ditlID, SInt32 checkBoxIndex)
    : mDitlID(ditlID), mCheckBoxIndex(checkBoxIndex), mJapanese(GetScriptManagerVariable(smRegionCode) == verJapan) {}

CCustomFilterChooser::~CCustomFilterChooser() {
  if (mDitlH != nullptr) {
    ReleaseResource(mDitlH);
  }
}

bool CCustomFilterChooser::AskOpenOneFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                                          FSSpec& outSpec, const FSSpec& defaultLocation, bool showAll) {
  // Only the first item of the reply is read below, so multiple selection is turned off before the
  // dialog opens. The flag lives in mNavOptions, and nothing here sets it again afterwards.
  mNavOptions.dialogOptionFlags &= ~NavDialogOptionFlags(kNavAllowMultipleFiles);
  if (!AskOpenFile(types, extensions, defaultLocation, showAll)) {
    return false;
  }
  return GetFileSpec(1, outSpec);
}

bool CCustomFilterChooser::AskOpenOneFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                                          FSSpec& outSpec, bool showAll) {
  mNavOptions.dialogOptionFlags &= ~NavDialogOptionFlags(kNavAllowMultipleFiles);
  if (!AskOpenFile(types, extensions, showAll)) {
    return false;
  }
  return GetFileSpec(1, outSpec);
}

bool CCustomFilterChooser::AskOpenFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                                       const FSSpec& defaultLocation, bool showAll) {
  return RunFiltered(types, extensions, &defaultLocation, showAll);
}

bool CCustomFilterChooser::AskOpenFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                                       bool showAll) {
  return RunFiltered(types, extensions, nullptr, showAll);
}

bool CCustomFilterChooser::RunFiltered(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                                       const FSSpec* defaultLocation, bool showAll) {
  // Set before the early return, so IsShowAll reports the caller's choice in either case. During a
  // filtered run the check box changes it, and it then holds the user's last choice.
  mShowAll = showAll;
  // Navigation Services itself filters nothing: the object filter decides.
  const LFileTypeList noTypes;
  // Without lists there is nothing to filter, so the base class runs its dialog without this
  // class's event procedure, and no check box is added.
  if (types.empty() && extensions.empty()) {
    return LFileChooser::AskOpenFile(noTypes);
  }

  mFileTypes.assign(types.begin(), types.end());
  mExtensions = extensions;
  SetObjectFilterProc(NewNavObjectFilterUPP(&CCustomFilterChooser::FilterProc));
  mNavOptions.dialogOptionFlags &= ~NavDialogOptionFlags(kNavAllowInvisibleFiles);

  const NavEventUPP eventProc = NewNavEventUPP(&CCustomFilterChooser::EventProc);
  // The reply is reset first, so that an answer from an earlier run cannot pass for the result of
  // this one.
  mNavReply.SetDefaultValues();
  if (defaultLocation != nullptr) {
    SetDefaultLocation(*defaultLocation, false);
  }
  AEDesc* const location = NavDefaultLocation(mDefaultLocation, mSelectDefault, mNavOptions.dialogOptionFlags);

  OSErr error = noErr;
  {
    // The scope covers just the NavGetFile call: the desktop is restored before the error is
    // looked at and possibly thrown.
    const StDesktopDeactivator deactivated;
    error = NavGetFile(location, &mNavReply.Get(), &mNavOptions, eventProc, mNavPreviewProc, mNavFilterProc,
                       noTypes.TypeListHandle(), this);
  }
  // Disposed of before the throw below, so that an error does not leak the procedure pointer.
  // Cancelling is no error: it falls through to the reply, which is then not valid.
  DisposeNavEventUPP(eventProc);
  if (error != noErr && error != userCanceledErr) {
    throw ExceptionCode(error);
  }
  return mNavReply.IsValid();
}

// ---- Filter ---------------------------------------------------------------------------------------------

Boolean CCustomFilterChooser::FilterProc(AEDesc* item, void* info, void* callBackUD, NavFilterModes /*filterMode*/) {
  const auto* chooser = static_cast<const CCustomFilterChooser*>(callBackUD);
  const auto* itemInfo = static_cast<const NavFileOrFolderInfo*>(info);
  // mShowAll is read for each item, so a toggle takes effect as soon as the browser asks again.
  if (chooser == nullptr || chooser->mShowAll) {
    return true;
  }
  // Folders must pass, or the user could not navigate into them. Items that are not described by
  // an FSSpec pass as well, since their name cannot be checked here.
  if (item == nullptr || item->descriptorType != typeFSS || (itemInfo != nullptr && itemInfo->isFolder)) {
    return true;
  }
  FSSpec spec;
  // The size is checked before copying, so that spec is filled completely. An item whose data does
  // not fit or cannot be read is hidden.
  if (AEGetDescDataSize(item) != Size(sizeof spec) || AEGetDescData(item, &spec, sizeof spec) != noErr) {
    return false;
  }
  return chooser->IsListed(spec, itemInfo);
}

// One match in either list is enough. Without info the file type is unknown and the extensions
// alone decide.
bool CCustomFilterChooser::IsListed(const FSSpec& spec, const NavFileOrFolderInfo* info) const {
  bool listed = false;
  for (const std::string& extension : mExtensions) {
    Str255 pextension;
    ToPString(extension, pextension);
    listed = IsEqualExt(spec.name, pextension) || listed;
  }
  if (info != nullptr) {
    for (const UInt32 type : mFileTypes) {
      listed = info->fileAndFolder.fileInfo.finderInfo.fdType == type || listed;
    }
  }
  return listed;
}

// The loose test at the end of the name comes first; the pattern test from the last dot runs only
// when that fails. A name without a dot can pass only the first test, and an empty extension
// accepts any name that has a dot.
bool CCustomFilterChooser::IsEqualExt(const unsigned char* name, const unsigned char* extension) {
  if (name == nullptr || extension == nullptr) {
    return false;
  }
  if (EndsWithIgnoringCase(name, extension)) {
    return true;
  }
  const std::size_t nameLength = name[0];
  std::size_t dot = nameLength;
  while (dot > 0 && name[dot] != '.') {
    --dot;
  }
  if (dot == 0) {
    return false;
  }
  const std::size_t extLength = extension[0];
  if (extLength == 0) {
    return true;
  }
  // From the last dot on, exactly; a "*" skips ahead to the next occurrence (any case) of the character
  // after it.
  std::size_t at = dot;
  // Extension ".m*d" on "a.mxxd": the dot and "m" match at 2 and 3, then "*" moves from 4 to the
  // "d" at 6. Both the star and the character after it are used up, so the loop ends with a match.
  // Characters left over in the name do not matter.
  for (std::size_t e = 1; e <= extLength; ++e) {
    if (extension[e] == '*') {
      // A star at the end accepts whatever follows, even nothing. The test also keeps extension[e
      // + 1] within the string.
      if (e == extLength) {
        return true;
      }
      const unsigned char wanted = Lower(extension[e + 1]);
      while (at <= nameLength && Lower(name[at]) != wanted) {
        ++at;
      }
      if (at > nameLength) {
        return false;
      }
      ++at;
      ++e;
      continue;
    }
    if (at > nameLength || name[at] != extension[e]) {
      return false;
    }
    ++at;
  }
  return true;
}

// ---- Events ---------------------------------------------------------------------------------------------

void CCustomFilterChooser::EventProc(NavEventCallbackMessage message, NavCBRecPtr navCBRec, void* callbackData) {
  auto* chooser = static_cast<CCustomFilterChooser*>(callbackData);
  if (chooser == nullptr || navCBRec == nullptr) {
    return;
  }
  try {
    chooser->HandleNavEvent(message, navCBRec);
  } catch (...) {
    // Nothing may leave the callback of Navigation Services.
  }
}

// The dialog numbers its own items first, and the added list follows them. If Navigation Services
// reports 9 and mCheckBoxIndex is 1, the check box is item 10. The offset is asked for each time
// rather than stored.
DialogItemIndex CCustomFilterChooser::CheckBoxItem(NavCBRecPtr navCBRec) const {
  UInt16 first = 0;
  ThrowIfError(NavCustomControl(navCBRec->context, kNavCtlGetFirstControlID, &first));
  return static_cast<DialogItemIndex>(first + mCheckBoxIndex);
}

void CCustomFilterChooser::HandleNavEvent(NavEventCallbackMessage message, NavCBRecPtr navCBRec) {
  // A window without a dialog makes the event unusable. The exception ends in EventProc, so the
  // event is dropped and the dialog goes on.
  DialogRef dialog = GetDialogFromWindow(navCBRec->window);
  if (dialog == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  switch (message) {
    case kNavCBEvent: {
      EventRecord* event = navCBRec->eventData.eventDataParms.event;
      if (event == nullptr) {
        break;
      }
      if (event->what == mouseDown) {
        // A copy is converted, so the event keeps its global coordinates for HandleMacEvent.
        Point where = event->where;
        {
          const StWindowPort port(navCBRec->window);
          GlobalToLocal(&where);
        }
        ControlPartCode part = 0;
        // A click on a control stops here and is not passed to HandleMacEvent. Only a hit on the
        // check box itself toggles the filter.
        if (FindControlUnderMouse(where, navCBRec->window, &part) != nullptr) {
          if (navCBRec->eventData.itemHit == CheckBoxItem(navCBRec)) {
            ToggleShowAll(navCBRec);
          }
          break;
        }
      }
      HandleMacEvent(*event);
      break;
    }
    case kNavCBCustomize:
      // Only an empty proposal is replaced; a size that Navigation Services offers is kept. With
      // left 10 and top 20 the area becomes right 410 and bottom 60.
      if (navCBRec->customRect.right == 0 && navCBRec->customRect.bottom == 0) {
        navCBRec->customRect.right = static_cast<SInt16>(navCBRec->customRect.left + kCustomWidth);
        navCBRec->customRect.bottom = static_cast<SInt16>(navCBRec->customRect.top + kCustomHeight);
      }
      break;
    case kNavCBStart:
      mDitlH = GetResource(kItemListType, mDitlID);
      // Without the item list the dialog runs without a check box: a null mDitlH also makes
      // LayoutControl and UpdateControl return at once.
      if (mDitlH != nullptr) {
        ThrowIfError(NavCustomControl(navCBRec->context, kNavCtlAddControlList, mDitlH));
        LayoutControl(navCBRec);
      }
      break;
    case kNavCBTerminate:
      if (mDitlH != nullptr) {
        ReleaseResource(mDitlH);
        // Cleared so that the destructor does not release the resource a second time.
        mDitlH = nullptr;
      }
      break;
    case kNavCBAdjustRect: LayoutControl(navCBRec); break;
    default: break;
  }
}

void CCustomFilterChooser::ToggleShowAll(NavCBRecPtr navCBRec) {
  mShowAll = !mShowAll;
  UpdateControl(navCBRec);
  // Going up and back again makes the browser ask the filter anew for every item of the folder.
  AEDesc location;
  AEInitializeDesc(&location);
  ThrowIfError(NavCustomControl(navCBRec->context, kNavCtlGetLocation, &location));
  // Both moves are tried and the location is disposed of before either error is thrown. This way a
  // failed step up does not skip the return or leak the descriptor.
  const OSErr up = NavCustomControl(navCBRec->context, kNavCtlGotoParent, nullptr);
  const OSErr back = NavCustomControl(navCBRec->context, kNavCtlSetLocation, &location);
  AEDisposeDesc(&location);
  ThrowIfError(up);
  ThrowIfError(back);
}

void CCustomFilterChooser::HandleMacEvent(EventRecord& eventRecord) {
  if (eventRecord.what == osEvt && ((eventRecord.message >> 24) & 0xFF) == kSuspendResumeMessage) {
    return;
  }
  UModalAlerts::ProcessModalEvent(eventRecord);
}

void CCustomFilterChooser::LayoutControl(NavCBRecPtr navCBRec) {
  if (mDitlH == nullptr) {
    return;
  }
  DialogRef dialog = GetDialogFromWindow(navCBRec->window);
  const DialogItemIndex item = CheckBoxItem(navCBRec);
  DialogItemType type = 0;
  Handle handle = nullptr;
  Rect box;
  GetDialogItem(dialog, item, &type, &handle, &box);
  // The box is at most 200 wide and ends 5 before the custom area's right edge. With left 10, a
  // right edge of 400 gives min(210, 395) = 210, and one of 150 gives 145.
  box.right = std::min<SInt16>(static_cast<SInt16>(box.left + kCheckBoxWidth),
                               static_cast<SInt16>(navCBRec->customRect.right - kCheckBoxRightMargin));
  SetDialogItem(dialog, item, type, handle, &box);
  UpdateControl(navCBRec);
}

// Brings title and mark in line with mJapanese and mShowAll. A control that cannot be found is
// skipped without an error, so this may be called at any stage of the dialog.
void CCustomFilterChooser::UpdateControl(NavCBRecPtr navCBRec) {
  if (mDitlH == nullptr) {
    return;
  }
  ControlRef control = nullptr;
  if (GetDialogItemAsControl(GetDialogFromWindow(navCBRec->window), CheckBoxItem(navCBRec), &control) != noErr ||
      control == nullptr) {
    return;
  }
  SetControlTitle(control, mJapanese ? sControlTextJp : sControlTextEn);
  SetControlValue(control, mShowAll ? 1 : 0);
}
