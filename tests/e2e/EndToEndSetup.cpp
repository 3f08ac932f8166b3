/*
 * Builds the program's MIDI stack inside the test process and takes it apart again. Much of it
 * lives in process-wide objects (the domain, the framework object, the lists of MIDI inputs and
 * outputs), so one instance must be gone before the next is built. Construction starts with the
 * unit and the preferences, because the later device setup looks for the one and reads the other.
 * The reader and writer then send through output 0, and answers come back through input 0's queue
 * to the reader. The free functions turn patches and received messages into bytes that tests can
 * compare.
 */
#include "tests/e2e/EndToEndSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "LibMac/Utility/Preference.h"
#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/Mac/AutoMidiSetup.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MacMidiOutDevice.h"
#include "Zub/Mac/MidiOperation.h"
#include "Zub/Mac/TimerTextOut.h"
#include "Zub/Mac/ZubAutoMidiSetupper.h"
#include "librarian/model/Domain.h"
#include "tools/emulated_unit/UnitMemory.h"

namespace EndToEnd {

namespace {

constexpr OSType kCreator = 0x004D514C;  // MQL
constexpr auto& kAppName = "KZ-500 Librarian"_pstr;
constexpr auto& kGeneralSettings = "General Settings"_pstr;
constexpr auto& kDeviceIdKey = "Device ID"_pstr;
const std::vector<unsigned char> kModelId = {0x00, 0x00, 0x60};

CTimerTextOut& TimerTextOut() { return *dynamic_cast<CTimerTextOut*>(ZubTimerTextOut()); }

}  // namespace

CStartedApplication::CStartedApplication(const SStartup& startup) : mScale(startup.timeScale) {
  // A client left over from an earlier test would carry its state into this one, so construction
  // stops here, before any global is touched.
  if (MIDIServicesShutdown() != noErr) throw std::logic_error("a MIDI client of an earlier test is still alive");
  ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
  if (startup.withUnit) mUnit = std::make_unique<CEmulatedUnit>(startup.unit);

  // The preference file as the device dialog leaves it.
  UPreference::CleanUp();
  UPreference::SeekTag(kGeneralSettings, true);
  UPreference::SetParamValue(kDeviceIdKey, startup.deviceIdPreference, 0);

  CMidiOperation::Initialize(kCreator, kAppName, 2, 2);
  mCoreMidi = std::make_unique<CCoreMidi>();
  CMidiOperation::SetCurrent(mCoreMidi.get());
  mCoreMidi->LoadPreference();

  mErrors = new CRecordingErrorOut;
  ZubL().SetErrorOut(mErrors);
  mProgress = new CRecordingProgressBar;
  ZubL().mProgressBar = mProgress;
  ZubL().SetBufferedErrorOut(new CZubTextOutBuffer);

  MidiIns().Initialize();
  MidiOuts().Initialize();
  // Both lists get their full size before the addresses of their elements are handed out below; a
  // later resize could leave those pointers dangling.
  MidiIns().resize(3);
  MidiOuts().resize(3);
  for (std::size_t i : {0u, 2u}) {
    const char* const name = i == 0 ? "KZ-500 Librarian" : "KZ-MAX";
    MidiIns()[i].mName = MidiOuts()[i].mName = name;
    MidiIns()[i].mModelId = MidiOuts()[i].mModelId = kModelId;
  }
  MidiIns()[1].mMidiOut = &MidiOuts()[1];

  auto reader = std::make_unique<CAppReader>();
  reader->mMidiIn = &MidiIns()[0];
  reader->mMidiOut = &MidiOuts()[0];
  reader->mProgressBar = ZubL().mProgressBar;
  // The reader knows only the general device type, while the queue belongs to the Mac one, hence
  // the cast; a device of another type is left alone.
  reader->SetQueueSuspender([](CZubMidiInDevice& device, bool suspend) {
    if (auto* const mac = dynamic_cast<CMacMidiInDevice*>(&device)) {
      if (suspend) {
        mac->GetQueue().Suspend();
      } else {
        mac->GetQueue().Resume();
      }
    }
  });
  mReader = reader.get();
  MidiIns()[0].mReceiver = mReader;
  Domain().SetReader(std::move(reader));

  auto writer = std::make_unique<CWriter>();
  writer->mMidiOut = &MidiOuts()[0];
  writer->mProgressBar = ZubL().mProgressBar;
  mWriter = writer.get();
  Domain().SetWriter(std::move(writer));

  Domain().InitializeTextCodeTable();
  TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);

  ZubL().Create();
  SetupMidiDevices();
  {
    CZubAutoMidiSetupperA setupper(std::make_unique<CAutoMidiSetup>(*mCoreMidi), CDomain::GetDeviceName(),
                                   CDomain::GetDeviceName());
    // The first setup ran before the connection was made, so the devices are created again when
    // Connect reports success.
    if (setupper.Connect()) SetupMidiDevices();
  }
  // Drops what start-up showed, so that TimerTexts returns only later messages.
  TimerTextOut().Clear();

  CConcreteParameterArray<CPatch>& patches = *mData.GetParameterArray();
  patches.Resize(kUserPatches);
  for (int n = 0; n < kUserPatches; ++n) {
    CPatch& patch = *patches.GetAt(std::size_t(n));
    const Bytes image = KZTool::CUnitMemory::PatchImage("OLD " + std::to_string(n), 500 + unsigned(n));
    patch.CopyFromBuffer(image.data());
    // Reads are expected to leave a stored row's memo empty, so a surviving memo shows that the
    // row was not touched.
    patch.SetMemo(1, "memo " + std::to_string(n));
  }
}

CStartedApplication::~CStartedApplication() {
  // The reader and writer point into the MIDI lists and go first. The CoreMIDI layer and the unit
  // are reset by hand because members are destroyed only after this body, too late for the
  // shutdown check below.
  Domain().Initialize();
  mCoreMidi->Release();
  ZubL().Initialize();
  mCoreMidi.reset();
  CMidiOperation::Uninitialize();
  mUnit.reset();
  EXPECT_EQ(MIDIServicesShutdown(), noErr);
  ::unsetenv("KZ_MIDI_DRIVER");
  UPreference::CleanUp();
}

void CStartedApplication::SetupMidiDevices() {
  MidiOutDevices().Initialize();
  MidiInDevices().Initialize();
  UInt8 deviceId = 0;
  if (UPreference::SeekTag(kGeneralSettings, false)) {
    // The default 17 gives 16, the 0x10 seen in the messages; 18 gives 0x11, which the unit does
    // not answer. Without the settings tag the ID stays 0.
    deviceId = UInt8(UPreference::GetParamValue(kDeviceIdKey, 1, 0) - 1);
  }
  CMidiOperation* const system = CMidiOperation::GetCurrent();
  for (std::size_t i = 0; i < MidiIns().size(); ++i) {
    MidiIns()[i].mDeviceId = deviceId;
    CMacMidiInDevice* const device = system ? system->CreateMidiInDevice(int(i)) : nullptr;
    if (device == nullptr) continue;
    device->AddMidiInRef(&MidiIns()[i]);
    CMidiOperation::SetMidiInQueue(long(i), &device->GetQueue());
    CMidiOperation::SetInportEnabled(long(i), true);
    // The handler is in place before watching starts, so the first message already finds it.
    device->GetQueue().SetMidiInHandler(device);
    device->GetQueue().StartQueueWatching();
  }
  // This function can run twice; an output that gets no device this time must not keep the pointer
  // from the previous run.
  for (CZubMidiOut& out : MidiOuts()) out.mDevice = nullptr;
  for (std::size_t j = 0; j < MidiOuts().size(); ++j) {
    MidiOuts()[j].mDeviceId = deviceId;
    if (CMacMidiOutDevice* const device = system ? system->CreateMidiOutDevice(int(j)) : nullptr) {
      MidiOuts()[j].mDevice = device;
    }
  }
}

void CStartedApplication::UnplugUnit() {
  mUnit.reset();
  // What the event loop does when the services signal a notification.
  MIDIDispatchNotifications();
}

Bytes CStartedApplication::Image(int row) const { return ImageOf(mData, row); }

std::vector<std::string> CStartedApplication::TimerTexts() { return TimerTextOut().GetTexts(); }

std::vector<SDataSet> DataSets(const std::vector<CEmulatedUnit::SReceived>& received) {
  std::vector<SDataSet> sets;
  for (const CEmulatedUnit::SReceived& message : received) {
    const auto parsed = KZTool::ParseMavrel(message.bytes);
    if (!parsed || parsed->command != KZTool::kCommandDt1) continue;
    EXPECT_TRUE(parsed->checksumValid);
    // The address is linear, seven bits from each digit: 60 00 0F 10 becomes 0x0C000000 + 15 * 128
    // + 16, which is block 8 at offset 1936.
    sets.push_back({parsed->address, parsed->data, message.stamp});
  }
  return sets;
}

// The end is exclusive: 7 to 11 gives the four address digits. Both bounds must lie within the
// bytes.
Bytes Range(const Bytes& bytes, std::size_t from, std::size_t to) {
  return Bytes(bytes.begin() + long(from), bytes.begin() + long(to));
}

Bytes ImageOf(const CData& data, int row) {
  Bytes image(kImageSize);
  data.GetParameterArray()->GetAt(std::size_t(row))->CopyToBuffer(image.data());
  return image;
}

std::string MemoOf(const CData& data, int row) { return data.GetParameterArray()->GetAt(std::size_t(row))->GetMemo(1); }

}  // namespace EndToEnd
