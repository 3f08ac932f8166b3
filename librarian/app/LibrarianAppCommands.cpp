// The application's own commands: window arrangement, the settings dialogs, the manual and the about box.
#include "librarian/app/LibrarianApp.h"

#include "LibMac/PP/Supports/BundleIconView.h"
#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "LibMac/Utility/FileUtils.h"
#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/PowerPlant/LString.h"
#include "Platform/WindowLayer/EventState.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/Mac/CoreMidi.h"
#include "librarian/app/BaseWindow.h"
#include "librarian/app/SelectFontDialog.h"
#include "librarian/app/SetGridDialog.h"
#include "librarian/app/SetupMidiDevicesDialog.h"
#include "librarian/model/Domain.h"
#include "librarian/model/MessageCodes.h"

namespace {

constexpr ResIDT kAboutBoxID = 2005;
constexpr PaneIDT kVersionPane = FourCC("VERS");
constexpr PaneIDT kRightsPane = FourCC("COPY");
constexpr PaneIDT kIconPane = FourCC("ICON");
constexpr auto& kIconFile = "App.icns"_pstr;
constexpr const char* kBuildText = "1001";
constexpr auto& kFontSample = "Hello!! VARN KZ-500 Librarian."_pstr;
constexpr UInt16 kControlKeyCode = 59;

}  // namespace

Boolean CLibrarianApp::ObeyCommand(CommandT command, void* ioParam) {
  // The help command is tested ahead of the switch because its number is only known once
  // SetupHelpMenu has run. The test for 0 keeps command 0 from opening the manual while no help
  // item exists. A true result means the command was handled, even if its dialog was cancelled.
  if (command == mHelpMenuCommand && mHelpMenuCommand != 0) {
    DoHelp();
    return true;
  }
  switch (command) {
    case FourCC("Cscd"): CBaseWindow::CascadeWindows(26, 10); return true;
    case FourCC("Tilh"): CBaseWindow::TileWindowsHorizontally(4); return true;
    case FourCC("Tilv"): CBaseWindow::TileWindowsVertically(4); return true;
    case FourCC("Font"):
      // Open windows take up the new font only when the dialog was accepted; the grid and MIDI
      // device cases follow the same pattern.
      if (CSelectFontDialog().OpenDialog(this, kFontSample)) CBaseWindow::UpdateFont();
      return true;
    case FourCC("Grid"):
      if (CSetGridDialog().OpenDialog(this)) CBaseWindow::UpdateGrid();
      return true;
    case FourCC("Mdev"): {
      CSetupMidiDevicesDialog dialog(mCoreMidi.get(), CDomain::GetTargetName());
      if (dialog.OpenDialog(this)) SetupMidiDevices();
      return true;
    }
    case FourCC("Ikzl"): HandleImportKZM(); return true;
    case FourCC("Ikz3"): HandleImportKZ3(); return true;
    case FourCC("Ikz4"): HandleImportKZ4P(); return true;
    default: return CMacZubL::ObeyCommand(command, ioParam);
  }
}

void CLibrarianApp::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName) {
  // This list has to match the cases in ObeyCommand. A command handled there but left out here
  // would have its state decided by the base class.
  switch (command) {
    case FourCC("Cscd"):
    case FourCC("Tilh"):
    case FourCC("Tilv"):
    case FourCC("Font"):
    case FourCC("Grid"):
    case FourCC("Mdev"):
    case FourCC("Ikzl"):
    case FourCC("Ikz3"):
    case FourCC("Ikz4"): outEnabled = true; return;
    default:
      if (command == mHelpMenuCommand && mHelpMenuCommand != 0) {
        outEnabled = true;
        return;
      }
      CMacZubL::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}

void CLibrarianApp::DoHelp() {
  try {
    // The manual's file name comes from the text code table. The path is turned into an FSRef and
    // then an FSSpec, because SendFinderOpenAE is given an FSSpec; an error at any step throws and
    // ends in the handler below.
    const std::string path = KZ::GetModuleDirectoryNameX() + "/" + TextCodeTable().ToText(MessageManual);
    FSRef ref;
    if (OSStatus error = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr); error != noErr) {
      throw static_cast<OSErr>(error);
    }
    FSSpec spec{};
    if (OSErr error = FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &spec, nullptr); error != noErr) throw error;
    if (OSStatus error = UFileUtils::SendFinderOpenAE(spec); error != noErr) throw static_cast<OSErr>(error);
  } catch (...) {
    // A missing manual or a desktop that cannot open it shows nothing.
  }
}

// ---- About box -----------------------------------------------------------------------------------------------

void CLibrarianApp::ShowAboutBox() {
  StCarbonDialogHandler dialog(kAboutBoxID, this);
  LWindow* const window = dialog.GetDialog();
  if (window == nullptr) throw err_NilPointer;
  auto* const rights = dynamic_cast<LStaticText*>(window->FindPaneByID(kRightsPane));
  auto* const version = dynamic_cast<LStaticText*>(window->FindPaneByID(kVersionPane));
  // Both caption panes have to be in the dialog resource as LStaticText; a missing pane or one of
  // another class ends here, before the window is shown.
  if (rights == nullptr || version == nullptr) throw err_NilPointer;
  SetVersionCaption(window, version, rights, kBuildText);
  SetAboutBoxIcon(window, kIconPane, kIconFile, false);
  window->Show();
  // Messages other than msg_OK keep the box open.
  while (dialog.DoDialog() != msg_OK) {}
}

void CMacZubL::SetVersionCaption(LWindow*, LStaticText* version, LStaticText* rights, const char* build) {
  std::string text = "Version " + UFileUtils::GetAppProperty("CFBundleVersion");
  // The key state is read while the box is being filled, so Control has to be held down at that
  // moment. With a bundle version of 1.2 the caption is "Version 1.2", or "Version 1.2
  // (1001-Intel)" with Control down.
  KeyMap keys;
  GetKeys(keys);
  if (IsKeyInMap(keys, kControlKeyCode)) text += std::string(" (") + build + "-Intel" + ")";
  if (version != nullptr) version->SetDescriptor(LStr255(text));
  // The rights caption is the get-info string from its copyright notice on; a string without one is shown
  // whole.
  const std::string info = UFileUtils::GetAppProperty("CFBundleGetInfoString");
  const std::size_t copyright = info.find("Copyright");
  if (rights != nullptr) {
    rights->SetDescriptor(LStr255(copyright == std::string::npos ? info : info.substr(copyright)));
  }
}

void CMacZubL::SetAboutBoxIcon(LWindow* window, PaneIDT pane, const unsigned char* icnsName, bool refresh) {
  // A null window, a missing pane and a pane of another class all come out as a null icon, so one
  // check covers them.
  auto* const icon = window != nullptr ? dynamic_cast<CBundleIconView*>(window->FindPaneByID(pane)) : nullptr;
  if (icon == nullptr) throw err_NilPointer;
  icon->LoadBundleIcnsFile(icnsName, refresh);
}
