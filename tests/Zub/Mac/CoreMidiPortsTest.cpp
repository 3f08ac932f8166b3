// Binding the application's ports to endpoints: look-ups by unique ID and by name, binding by name, the
// choices of the device menus, and saving the bindings to the preference file and loading them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/Files.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks how in and out ports are tied to CoreMIDI endpoints and how those ties are kept in the
// preference store. A binding has two parts, the remembered unique ID and the pointer to the
// endpoint found for it, and the tests read both, since a remembered device may be gone. Changes
// go in by name or by menu item, while saved values are read straight from the store and not
// through the layer. UPreference is one store shared by the whole program, so the fixture empties
// it and removes its file around every test.
constexpr auto& kPrefsName = "MIDI Test Prefs"_pstr;
constexpr auto& kSettingsTag = "CoreMIDI Settings"_pstr;

// The file name repeats kPrefsName, so the two must change together or the fixture removes the
// wrong file. XDG_CONFIG_HOME must be set, since the result of getenv goes straight into a path.
std::filesystem::path PrefsPath() { return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "MIDI Test Prefs"; }

// Builds the Pascal string that the store takes as a key: the length in byte 0, then the
// characters, so a key has at most 255. The result is 12345 both without the section and without
// the key, so no test may expect that number as a saved value.
long SavedValue(const char* key) {
  Str255 name = {};
  name[0] = static_cast<unsigned char>(std::strlen(key));
  std::memcpy(name + 1, key, name[0]);
  if (!UPreference::SeekTag(kSettingsTag, false)) return 12345;
  return UPreference::GetParamValue(name, 12345, 0);
}

std::string SavedString(const char* key) {
  Str255 name = {};
  name[0] = static_cast<unsigned char>(std::strlen(key));
  std::memcpy(name + 1, key, name[0]);
  if (!UPreference::SeekTag(kSettingsTag, false)) return "<no section>";
  constexpr auto& none = "<none>"_pstr;
  const unsigned char* text = UPreference::GetParamString(name, none, 0);
  return std::string(reinterpret_cast<const char*>(text) + 1, text[0]);
}

// Two sources and two destinations, the second source sharing its name with the first.
class CoreMidiPorts : public MacMidiTest::CVirtualMidiFixture {
 protected:
  void SetUp() override {
    CVirtualMidiFixture::SetUp();
    UPreference::CleanUp();
    std::filesystem::remove(PrefsPath());
    // Sources 0 and 2 share a name, so a look-up by name can only give the first of them, while a
    // look-up by unique ID can give either.
    mSources = {Unit().AddSource("VARN KZ-500"), Unit().AddSource("Keyboard"), Unit().AddSource("VARN KZ-500")};
    mDestinations = {Unit().AddDestination("VARN KZ-500"), Unit().AddDestination("Keyboard")};
  }
  void TearDown() override {
    UPreference::CleanUp();
    std::filesystem::remove(PrefsPath());
    CVirtualMidiFixture::TearDown();
  }
  // Asks the endpoint itself, so the expected IDs do not depend on the layer's own lists. The
  // endpoint must still exist: read the ID before disposing of it.
  static SInt32 UniqueID(MIDIEndpointRef endpoint) {
    return CCoreMidi::GetPortPropertyInteger(endpoint, kMIDIPropertyUniqueID);
  }
  // Writes the store to the file, forgets it and reads it back, as a quit and a new start do.
  static void SaveAndReload() {
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(UPreference::SaveFile(kPrefsName, FourCC("KZ5L"), FourCC("pref")), noErr);
    UPreference::CleanUp();
    ASSERT_EQ(UPreference::LoadFile(kPrefsName, kOnSystemDisk), noErr);
  }

  std::vector<MIDIEndpointRef> mSources;
  std::vector<MIDIEndpointRef> mDestinations;
};

TEST_F(CoreMidiPorts, LooksEndpointsUpByUniqueIDAndByName) {
  CCoreMidi& midi = StartCoreMidi();
  const auto& sources = midi.GetSources();
  const auto& destinations = midi.GetDestinations();
  EXPECT_EQ(midi.UniqueIDToInPort(UniqueID(mSources[2])), sources[2]);
  EXPECT_EQ(midi.UniqueIDToOutPort(UniqueID(mDestinations[1])), destinations[1]);
  // The two directions are searched apart: the ID of a destination is not found among the sources.
  // Nor are 0 and -1, which mark a port without a device and a device chosen while absent.
  EXPECT_EQ(midi.UniqueIDToInPort(UniqueID(mDestinations[0])), nullptr);
  EXPECT_EQ(midi.UniqueIDToInPort(0), nullptr);
  EXPECT_EQ(midi.UniqueIDToOutPort(-1), nullptr);

  // Two sources of one name: the first in the system's order.
  EXPECT_EQ(midi.NameToInPort("VARN KZ-500"), sources[0]);
  EXPECT_EQ(midi.NameToOutPort("Keyboard"), destinations[1]);
  // A name must match in full and in case; the beginning of a name is not enough.
  EXPECT_EQ(midi.NameToInPort("VARN KZ-50"), nullptr);
  EXPECT_EQ(midi.NameToInPort("varn kz-500"), nullptr);

  EXPECT_EQ(midi.GetInDevNames(), (std::vector<std::string>{"VARN KZ-500", "Keyboard", "VARN KZ-500"}));
  EXPECT_EQ(midi.GetOutDevNames(), (std::vector<std::string>{"VARN KZ-500", "Keyboard"}));
  // Null entries are skipped, so three entries give one name.
  EXPECT_EQ(CCoreMidi::GetValidDeviceNames({nullptr, sources[1], nullptr}), std::vector<std::string>{"Keyboard"});

  // ID 0 reads as "None", but an ID that belongs to no endpoint gives an empty string.
  EXPECT_EQ(midi.GetInPortDeviceName(0), "None");
  EXPECT_EQ(midi.GetInPortDeviceName(UniqueID(mSources[1])), "Keyboard");
  EXPECT_EQ(midi.GetInPortDeviceName(-1), "");
  EXPECT_EQ(midi.GetOutPortDeviceName(0), "None");
  EXPECT_EQ(midi.GetOutPortDeviceName(UniqueID(mDestinations[0])), "VARN KZ-500");
  EXPECT_EQ(midi.GetOutPortDeviceName(12345), "");
}

TEST_F(CoreMidiPorts, BindsPortsByName) {
  CCoreMidi& midi = StartCoreMidi();
  EXPECT_TRUE(midi.SetInPortInfo(1, "VARN KZ-500"));
  EXPECT_EQ(midi.GetInPortInfo(1).uniqueID, UniqueID(mSources[0]));
  EXPECT_EQ(midi.GetInPortInfo(1).port, midi.GetSources()[0]);
  EXPECT_TRUE(midi.IsInportConnected());
  // The source records the in port it is connected to, and -1 when there is none.
  EXPECT_EQ(midi.GetSources()[0]->mInport, 1);

  // An unknown name is not an error: the port is valid, so the call returns true and takes the old
  // binding away, on the port as well as on the source.
  EXPECT_TRUE(midi.SetInPortInfo(1, "Nothing of that name"));
  EXPECT_EQ(midi.GetInPortInfo(1).uniqueID, 0);
  EXPECT_EQ(midi.GetInPortInfo(1).port, nullptr);
  EXPECT_EQ(midi.GetSources()[0]->mInport, -1);

  // False is kept for a port out of range. The fixture has two ports each way, so 0 and 1 are
  // valid.
  EXPECT_FALSE(midi.SetInPortInfo(2, "Keyboard"));
  EXPECT_FALSE(midi.SetInPortInfo(-1, "Keyboard"));
  EXPECT_FALSE(midi.SetOutPortInfo(2, "Keyboard"));
  EXPECT_TRUE(midi.SetOutPortInfo(0, "Keyboard"));
  EXPECT_EQ(midi.GetOutPortInfo(0).uniqueID, UniqueID(mDestinations[1]));

  // Through the logical inputs and outputs: their position in the lists is the port.
  EXPECT_TRUE(midi.SetInPortInfo(MidiIns()[0], "Keyboard"));
  EXPECT_EQ(midi.GetInPortInfo(0).uniqueID, UniqueID(mSources[1]));
  EXPECT_TRUE(midi.SetOutPortInfo(MidiOuts()[1], "VARN KZ-500"));
  EXPECT_EQ(midi.GetOutPortInfo(1).uniqueID, UniqueID(mDestinations[0]));
  // These two are not in the application's lists, so they have no position and therefore no port.
  const CZubMidiIn stray;
  const CZubMidiOut strayOut;
  EXPECT_FALSE(midi.SetInPortInfo(stray, "Keyboard"));
  EXPECT_FALSE(midi.SetOutPortInfo(strayOut, "Keyboard"));
  // In the list, but at position 2, which is beyond the last port.
  EXPECT_FALSE(midi.SetInPortInfo(MidiIns()[2], "Keyboard"));
  EXPECT_FALSE(midi.SetOutPortInfo(MidiOuts()[2], "Keyboard"));
}

TEST_F(CoreMidiPorts, DeviceMenuChoiceReportsWhetherTheBindingChanged) {
  CCoreMidi& midi = StartCoreMidi();
  std::vector<CCoreMidi::CPort*> list(midi.GetSources().begin(), midi.GetSources().end());
  const SInt32 first = UniqueID(mSources[0]);
  const SInt32 second = UniqueID(mSources[1]);
  struct SCase {
    long id;
    short item;
    bool changed;
    long idAfter;
  };
  // Items count from 1: item 1 is no device, item n is list[n - 2], and the item after the
  // endpoints is the absent device. With three sources, item 3 gives list[1] and item 5 gives -1.
  // Item 1 reports a change even when the ID is 0 already; items 0, -3 and 6 lie outside the menu
  // and leave the ID alone.
  const std::vector<SCase> cases{
      {first, 1, true, 0},      {0, 1, true, 0},          {first, 2, false, first},
      {first, 3, true, second}, {0, 3, true, second},     {first, 5, true, -1},
      {first, 6, false, first}, {first, 0, false, first}, {first, -3, false, first},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " from " << c.id);
    // SelectDeviceMenu changes the ID in place, so it gets a copy of the table's value.
    long id = c.id;
    EXPECT_EQ(midi.SelectDeviceMenu(list, id, c.item), c.changed);
    EXPECT_EQ(id, c.idAfter);
  }
  long id = first;
  // Item 3 now meets an empty entry and is ignored.
  list[1] = nullptr;
  EXPECT_FALSE(midi.SelectDeviceMenu(list, id, 3));
  EXPECT_EQ(id, first);

  // Item 1 reported a change from both IDs in the table, so the false here comes from the release.
  midi.Release();
  EXPECT_FALSE(midi.SelectDeviceMenu(list, id, 1));
  EXPECT_EQ(id, first);
}

TEST_F(CoreMidiPorts, DeviceMenuChoicesRebindThePorts) {
  CCoreMidi& midi = StartCoreMidi();
  // The first argument is the port, the second the menu item: item 3 is source 1.
  midi.SelectInportDeviceMenu(0, 3);
  EXPECT_EQ(midi.GetInPortInfo(0).uniqueID, UniqueID(mSources[1]));
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
  EXPECT_TRUE(midi.IsInportConnected());
  EXPECT_EQ(midi.GetSources()[1]->mInport, 0);

  // The endpoint already bound: no change.
  midi.SelectInportDeviceMenu(0, 3);
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
  EXPECT_TRUE(midi.IsInportConnected());

  // The remembered absent device.
  midi.SelectInportDeviceMenu(0, 5);
  // The ID becomes -1 and not 0, which keeps a device chosen while absent apart from no device.
  EXPECT_EQ(midi.GetInPortInfo(0).uniqueID, -1);
  EXPECT_EQ(midi.GetInPortInfo(0).port, nullptr);

  midi.SelectOutportDeviceMenu(1, 2);
  EXPECT_EQ(midi.GetOutPortInfo(1).uniqueID, UniqueID(mDestinations[0]));
  EXPECT_EQ(midi.GetOutPortInfo(1).port, midi.GetDestinations()[0]);
  midi.SelectOutportDeviceMenu(1, 1);
  EXPECT_EQ(midi.GetOutPortInfo(1).uniqueID, 0);
  EXPECT_EQ(midi.GetOutPortInfo(1).port, nullptr);
}

TEST_F(CoreMidiPorts, BindingsSurviveTheTripThroughThePreferenceFile) {
  {
    CCoreMidi& midi = StartCoreMidi();
    ASSERT_TRUE(midi.SetInPortInfo(0, "Keyboard"));
    ASSERT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
    ASSERT_TRUE(midi.SetOutPortInfo(1, "Keyboard"));
    midi.SavePreference();
    SaveAndReload();
    // Destroys the layer, so the reference above dies with it; the inner block keeps it from being
    // used later.
    mCoreMidi.reset();
  }
  const std::string text = KZTest::ReadText(PrefsPath());
  EXPECT_NE(text.find("[CoreMIDI Settings]"), std::string::npos) << text;
  EXPECT_EQ(SavedValue("Inport ID 0"), UniqueID(mSources[1]));
  EXPECT_EQ(SavedString("Inport Device Name 0"), "Keyboard");
  // In port 1 was never bound, and is saved as ID 0 with the name "None".
  EXPECT_EQ(SavedValue("Inport ID 1"), 0);
  EXPECT_EQ(SavedString("Inport Device Name 1"), "None");
  EXPECT_EQ(SavedValue("Outport ID 0"), UniqueID(mDestinations[0]));
  EXPECT_EQ(SavedString("Outport Device Name 0"), "VARN KZ-500");
  EXPECT_EQ(SavedValue("Outport ID 1"), UniqueID(mDestinations[1]));
  EXPECT_EQ(SavedString("Outport Device Name 1"), "Keyboard");

  CCoreMidi& midi = StartCoreMidi();
  // A new layer starts unbound; the saved IDs take effect only through LoadPreference, which also
  // connects the source.
  EXPECT_EQ(midi.GetInPortInfo(0).uniqueID, 0);
  ASSERT_TRUE(midi.LoadPreference());
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
  EXPECT_EQ(midi.GetInPortInfo(1).port, nullptr);
  EXPECT_EQ(midi.GetOutPortInfo(0).port, midi.GetDestinations()[0]);
  EXPECT_EQ(midi.GetOutPortInfo(1).port, midi.GetDestinations()[1]);
  EXPECT_TRUE(midi.IsInportConnected());
  EXPECT_EQ(midi.GetSources()[1]->mInport, 0);
}

TEST_F(CoreMidiPorts, AbsentDeviceKeepsItsSavedNameAndStaysUnbound) {
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "Keyboard"));
  midi.SavePreference();
  // Chosen in the menu while absent: -1 is saved, the name stays as it was.
  midi.SelectInportDeviceMenu(0, 5);
  midi.SavePreference();
  SaveAndReload();
  EXPECT_EQ(SavedValue("Inport ID 0"), -1);
  EXPECT_EQ(SavedString("Inport Device Name 0"), "Keyboard");

  // A saved ID whose endpoint is gone binds nothing.
  const SInt32 keyboard = UniqueID(mSources[1]);
  Str255 key = {};
  const std::string name = "Inport ID 0";
  key[0] = static_cast<unsigned char>(name.size());
  std::memcpy(key + 1, name.data(), name.size());
  // SeekTag picks the section that the next SetParamValue writes to.
  ASSERT_TRUE(UPreference::SeekTag(kSettingsTag, false));
  UPreference::SetParamValue(key, keyboard, 0);
  ASSERT_EQ(MIDIEndpointDispose(mSources[1]), noErr);
  // The old layer goes after the endpoint does, so the new one lists its sources without Keyboard.
  mCoreMidi.reset();
  CCoreMidi& later = StartCoreMidi();
  ASSERT_TRUE(later.LoadPreference());
  // The ID is kept although no endpoint was found. That lets the save below write the same ID and
  // name back, where a port without a device would write 0 and "None".
  EXPECT_EQ(later.GetInPortInfo(0).uniqueID, keyboard);
  EXPECT_EQ(later.GetInPortInfo(0).port, nullptr);
  EXPECT_FALSE(later.ValidInport(0));
  later.SavePreference();
  EXPECT_EQ(SavedValue("Inport ID 0"), keyboard);
  EXPECT_EQ(SavedString("Inport Device Name 0"), "Keyboard");
}

TEST_F(CoreMidiPorts, LoadingWithoutTheSectionChangesNothing) {
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "Keyboard"));
  ASSERT_TRUE(midi.SetOutPortInfo(1, "Keyboard"));
  constexpr auto& otherTag = "General Settings"_pstr;
  // Creates another section, so the store is not empty and only the layer's own section is absent.
  // The load then returns false before touching the bindings made above.
  ASSERT_TRUE(UPreference::SeekTag(otherTag, true));
  EXPECT_FALSE(midi.LoadPreference());
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
  EXPECT_EQ(midi.GetOutPortInfo(1).port, midi.GetDestinations()[1]);
  EXPECT_TRUE(midi.IsInportConnected());
  EXPECT_EQ(midi.GetSources()[1]->mInport, 0);
}

}  // namespace
