/*
 * Brings the application up and takes it down. Start-up builds the MIDI system, joins numbered
 * input and output ports to the readers and the writer that the domains own, loads the initial
 * data and then makes the main window. Devices are attached to the ports in a separate step, which
 * can be run again later. Input i and output i belong together, and the readers and the writer
 * hold plain pointers into the two port lists. Preferences are loaded once the MIDI object exists
 * and saved on destruction while it still does.
 */
#include "librarian/app/LibrarianApp.h"

#include "LibMac/PP/Supports/BundleIconView.h"
#include "LibMac/PP/Supports/MultiScrollerView.h"
#include "LibMac/PP/Supports/TextHeaderView.h"
#include "LibMac/Utility/FileUtils.h"
#include "LibMac/Utility/MenuUtils.h"
#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LKeyScrollAttachment.h"
#include "Platform/PowerPlant/LTableView.h"
#include "Platform/PowerPlant/LTextEditView.h"
#include "Platform/PowerPlant/LUndoer.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/UEnvironment.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Dialogs.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/AutoMidiSetup.h"
#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MacMidiOutDevice.h"
#include "Zub/Mac/MidiOperation.h"
#include "Zub/Mac/ZubAutoMidiSetupper.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/GeneralSettings.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/MultiParamTableView.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/import/Domain.h"
#include "librarian/import/Reader.h"
#include "librarian/model/AppReader.h"
#include "librarian/model/Domain.h"
#include "librarian/model/InitialFileDocument.h"
#include "librarian/model/Writer.h"

namespace {

constexpr auto& kAppName = "KZ-500 Librarian"_pstr;
constexpr const char* kLibrarianPortName = "KZ-500 Librarian";
const std::vector<unsigned char> kModelId = {0x00, 0x00, 0x60};
constexpr auto& kPreferenceVersionKey = "Preference Version"_pstr;
constexpr auto& kEditModeKey = "Edit Mode"_pstr;
constexpr ResIDT kMainWindowID = 2000;
constexpr ResIDT kFileMenuID = 129;
constexpr ResIDT kWindowMenuID = 134;
constexpr ResIDT kSettingsMenuID = 133;
constexpr ResIDT kHelpStrings = 1001;
constexpr ResIDT kLanguageStrings = 1003;

// The input queue of a Mac MIDI input device is held still while the reader stores what it received.
void SuspendQueue(CZubMidiInDevice& device, bool suspend) {
  if (auto* const mac = dynamic_cast<CMacMidiInDevice*>(&device)) {
    if (suspend) {
      mac->GetQueue().Suspend();
    } else {
      mac->GetQueue().Resume();
    }
  }
}

}  // namespace

CLibrarianApp::CLibrarianApp() {
  // Appearance registration and the Navigation Services library have nothing to load on this platform.
  RegisterClasses();
}

CLibrarianApp::~CLibrarianApp() {
  // The window goes first, while the MIDI object is still there. SavePreference has to come before
  // the reset, because it skips the MIDI settings once mCoreMidi is null.
  delete mMainWindow;
  mMainWindow = nullptr;
  SavePreference();
  mCoreMidi.reset();
}

// Must have run before the first LWindow::CreateWindow, so the constructor calls it: PowerPlant
// builds panes from a resource by looking up their class in the registrar. A pane class newly used
// in a window resource needs its line here.
void CLibrarianApp::RegisterClasses() {
  URegistrar::RegisterClass<LView>();
  URegistrar::RegisterClass<LWindow>();
  URegistrar::RegisterClass<LKeyScrollAttachment>();
  URegistrar::RegisterClass<LUndoer>();
  URegistrar::RegisterClass<LTableView>();
  URegistrar::RegisterClass<LTextEditView>();
  UControlRegistry::RegisterClasses();
  URegistrar::RegisterClass<CMultiScrollerView>();
  URegistrar::RegisterClass<CTextHeaderView>();
  URegistrar::RegisterClass<CMainWindow>();
  URegistrar::RegisterClass<CLibraryWindow>();
  URegistrar::RegisterClass<CButtonHeaderView>();
  URegistrar::RegisterClass<CColumnHeaderView>();
  URegistrar::RegisterClass<CMultiParamTableView>();
  URegistrar::RegisterClass<CBundleIconView>();
}

// ---- Start-up ------------------------------------------------------------------------------------------------

void CLibrarianApp::Initialize() {
  // 0x085F itself is refused; 0x0860 is the lowest version that passes. The check stands before
  // any menu or MIDI work.
  if (UEnvironment::GetOSVersion() <= 0x085F) throw err_AssertFailed;
  CWindowMenu::InstallWindowMenu(kWindowMenuID, kSettingsMenuID);
  SetupHelpMenu();
  CMacZubL::Initialize();

  CMidiOperation::Initialize(GetAppCreator(), kAppName, 2, 2);
  // SetCurrent gets a plain pointer while mCoreMidi keeps ownership. LoadPreference follows
  // because it passes over the MIDI settings when mCoreMidi is null.
  mCoreMidi = std::make_unique<CCoreMidi>();
  CMidiOperation::SetCurrent(mCoreMidi.get());
  LoadPreference();
  InitializeZub();
  ZubL().SetBufferedErrorOut(new CZubTextOutBuffer);

  CZubMidiIns& ins = MidiIns();
  CZubMidiOuts& outs = MidiOuts();
  // The lists get their full length before addresses of their elements are handed out below. A
  // later resize that moved the elements would leave the readers, the writer and ins[1].mMidiOut
  // with stale pointers.
  ins.resize(3);
  outs.resize(3);
  ins[0].mName = outs[0].mName = kLibrarianPortName;
  ins[0].mModelId = outs[0].mModelId = kModelId;
  ins[1].mMidiOut = &outs[1];
  ins[2].mName = outs[2].mName = KZPL::CDomain::GetTargetName();
  ins[2].mModelId = outs[2].mModelId = kModelId;

  auto reader = std::make_unique<CAppReader>();
  reader->mMidiIn = &ins[0];
  reader->mMidiOut = &outs[0];
  reader->mProgressBar = ZubL().mProgressBar;
  reader->SetQueueSuspender(&SuspendQueue);
  // The port keeps a plain pointer, which must be taken before std::move empties the local one. It
  // stays good only as long as the domain holds this reader.
  ins[0].mReceiver = reader.get();
  Domain().SetReader(std::move(reader));

  auto importReader = std::make_unique<KZPL::CReader>();
  importReader->mMidiIn = &ins[2];
  importReader->mMidiOut = &outs[2];
  importReader->mProgressBar = ZubL().mProgressBar;
  ins[2].mReceiver = importReader.get();
  KZPL::Domain().SetReader(std::move(importReader));

  auto writer = std::make_unique<CWriter>();
  writer->mMidiOut = &outs[0];
  writer->mProgressBar = ZubL().mProgressBar;
  Domain().SetWriter(std::move(writer));

  Str255 language = {};
  // The localized string list picks the text page: "English" gives the English page, and any other
  // text gives the Japanese one.
  GetIndString(language, kLanguageStrings, 1);
  Domain().InitializeTextCodeTable();
  TextCodeTable().SetPage(LStr255(language) == LStr255("English") ? KZ::CTextCodeTable::PageEnglish
                                                                  : KZ::CTextCodeTable::PageJapanese);

  CreateZubObjects();
  if (CMidiOperation* const system = CMidiOperation::GetCurrent()) {
    auto* const coreMidi = dynamic_cast<CCoreMidi*>(system);
    if (coreMidi != nullptr) {
      CZubAutoMidiSetupperA setupper(std::make_unique<CAutoMidiSetup>(*coreMidi), CDomain::GetDeviceName(),
                                     CDomain::GetDeviceName());
      // When Connect fails, start-up goes on without attaching devices here; accepting the MIDI
      // devices dialog runs SetupMidiDevices later.
      if (setupper.Connect()) SetupMidiDevices();
    }
  }

  // The leading colon makes this a partial Mac path into the Script folder. A failed read is
  // reported but does not stop start-up.
  const std::string initialName = ":Script:" + CDomain::GetInitialDataFileName();
  FSSpec initialSpec{};
  UFileUtils::GetFolderSpec(LStr255(initialName.c_str()), initialSpec);
  std::string initialPath;
  UFileUtils::GetFullPathString(initialSpec, initialPath, true);
  if (!InitialFileDocument().ReadInitialFile(initialPath)) {
    SInt16 item = 0;
    StandardAlert(kAlertStopAlert, LStr255("Unable to read initial file."), nullptr, nullptr, &item);
  }

  mMainWindow = dynamic_cast<CMainWindow*>(LWindow::CreateWindow(kMainWindowID, this));
  if (mMainWindow == nullptr) throw err_NilPointer;
  mMainWindow->Show();

  UMenuUtils::DeleteMenuItem(kFileMenuID, cmd_Quit);
}

void CLibrarianApp::SetupHelpMenu() {
  MenuRef helpMenu = nullptr;
  MenuItemIndex first = 0;
  if (const OSStatus error = HMGetHelpMenu(&helpMenu, &first); error != noErr) throw static_cast<OSErr>(error);
  if (helpMenu == nullptr) throw err_NilPointer;
  Str255 text = {};
  GetIndString(text, kHelpStrings, 1);
  // InsertMenuItemText inserts after the index it is given. If first is 3, the text goes in after
  // item 2 and becomes item 3, which is the number the synthetic command is then made from.
  InsertMenuItemText(helpMenu, text, MenuItemIndex(first - 1));
  mHelpMenuCommand = LCommander::SyntheticCommandForMenuItem(kHMHelpMenuID, SInt16(first));
}

void CLibrarianApp::InitializeZub() { CMacZubL::InitializeZub(); }

Boolean CLibrarianApp::AllowSubRemoval(LCommander* sub) {
  // The null test matters while mMainWindow is still null, since a null sub would otherwise match
  // it. For the main window, false refuses the removal and leaves the outcome to DoQuit.
  if (sub == nullptr || sub != static_cast<LCommander*>(mMainWindow)) return CMacZubL::AllowSubRemoval(sub);
  DoQuit(kAEAsk);
  return false;
}

// ---- MIDI devices and preferences ----------------------------------------------------------------------------

void CLibrarianApp::SetupMidiDevices() {
  MidiOutDevices().Initialize();
  MidiInDevices().Initialize();
  const UInt8 deviceId = GeneralSettings::DeviceIdByte();
  CMidiOperation* const system = CMidiOperation::GetCurrent();
  CZubMidiIns& ins = MidiIns();
  for (std::size_t i = 0; i < ins.size(); ++i) {
    ins[i].mDeviceId = deviceId;
    CMacMidiInDevice* const device = system != nullptr ? system->CreateMidiInDevice(int(i)) : nullptr;
    if (device == nullptr) continue;
    device->AddMidiInRef(&ins[i]);
    CMidiOperation::SetMidiInQueue(long(i), &device->GetQueue());
    CMidiOperation::SetInportEnabled(long(i), true);
    // The handler is set before watching starts, so the queue has somewhere to deliver what
    // arrives.
    device->GetQueue().SetMidiInHandler(device);
    device->GetQueue().StartQueueWatching();
  }
  CZubMidiOuts& outs = MidiOuts();
  // All outputs are cleared first, so a port for which no device is made this time does not keep
  // one from an earlier run.
  for (CZubMidiOut& out : outs) out.mDevice = nullptr;
  for (std::size_t j = 0; j < outs.size(); ++j) {
    outs[j].mDeviceId = deviceId;
    if (system == nullptr) continue;
    if (CMacMidiOutDevice* const device = system->CreateMidiOutDevice(int(j))) outs[j].mDevice = device;
  }
}

void CLibrarianApp::LoadPreference() {
  // 1 is the edit mode when the section or the key is absent. The MIDI object loads its own
  // settings whether or not the section was found.
  Domain().mEditMode = 1;
  if (UPreference::SeekTag(GeneralSettings::kTag, false)) {
    Domain().mEditMode = int(UPreference::GetParamValue(kEditModeKey, 1, 0));
  }
  if (mCoreMidi) mCoreMidi->LoadPreference();
}

void CLibrarianApp::SavePreference() {
  UPreference::SeekTag(GeneralSettings::kTag, true);
  UPreference::SetParamValue(kPreferenceVersionKey, 1, 0);
  UPreference::SetParamValue(kEditModeKey, Domain().mEditMode, 0);
  if (mCoreMidi) mCoreMidi->SavePreference();
}

// ---- Shutdown ------------------------------------------------------------------------------------------------

void CLibrarianApp::UninitializeApp() {
  Domain().Initialize();
  KZPL::Domain().Initialize();
  CMacZubL::UninitializeApp();
}
