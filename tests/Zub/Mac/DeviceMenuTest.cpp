// The device popup menus of the MIDI device dialog: the template's entry for no device, the endpoints in
// CoreMIDI's order, the saved device of a port that is absent now, and the item to select.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/Menus.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"
#include "tests/support/FileSpec.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the popup menus that the layer builds for a port. A test writes an ID and a name to the
// store, loads them into the layer and asks for the menu; the call returns the menu and sets the
// item to select through its second argument. Item 1 is no device, the endpoints follow from item
// 2, and a saved device that is absent may come after them. The selection goes by the remembered
// ID, the extra item by the saved name. The store is shared by all tests, so the fixture empties
// it on both sides.
constexpr auto& kSettingsTag = "CoreMIDI Settings"_pstr;

// The caller owns the menu it gets and must dispose of it. A unique_ptr does not call this for
// null, so a refused menu needs no special care.
struct SMenuDeleter {
  void operator()(MenuRef menu) const { DisposeMenu(menu); }
};
using MenuPtr = std::unique_ptr<OpaqueMenuRef, SMenuDeleter>;

std::vector<std::string> Items(MenuRef menu) {
  std::vector<std::string> items;
  // Menu items count from 1, so the count itself is the last valid item.
  for (MenuItemIndex item = 1; item <= CountMenuItems(menu); ++item) {
    items.push_back(GetMenuItemTextUTF8(menu, item));
  }
  return items;
}

// Writes a saved name and creates the section if need be. The text is cut to the 255 characters a
// Pascal string can hold, but the key is not, so it must be shorter than that.
void SetSaved(const std::string& key, const std::string& text) {
  Str255 name = {};
  name[0] = static_cast<unsigned char>(key.size());
  std::memcpy(name + 1, key.data(), key.size());
  Str255 value = {};
  value[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(value + 1, text.data(), value[0]);
  ASSERT_TRUE(UPreference::SeekTag(kSettingsTag, true));
  UPreference::SetParamString(name, value, 0);
}

// Writes only the ID. The name stays absent, so a test can have a remembered device without a
// saved name.
void SetSavedID(const std::string& key, long id) {
  Str255 name = {};
  name[0] = static_cast<unsigned char>(key.size());
  std::memcpy(name + 1, key.data(), key.size());
  ASSERT_TRUE(UPreference::SeekTag(kSettingsTag, true));
  UPreference::SetParamValue(name, id, 0);
}

// Three sources (the first and last of the same name) and two destinations, one with menu metacharacters.
class DeviceMenu : public MacMidiTest::CVirtualMidiFixture {
 protected:
  void SetUp() override {
    CVirtualMidiFixture::SetUp();
    UPreference::CleanUp();
    mSources = {Unit().AddSource("VARN KZ-500"), Unit().AddSource("Keyboard"), Unit().AddSource("VARN KZ-500")};
    // The Menu Manager reads characters such as ; ( / < ^ ! as commands when item text is
    // appended, so this name comes out whole only if it is set literally.
    mDestinations = {Unit().AddDestination("VARN KZ-500"), Unit().AddDestination("Synth;(A/B<I^1!x")};
  }
  void TearDown() override {
    UPreference::CleanUp();
    CVirtualMidiFixture::TearDown();
  }
  static SInt32 UniqueID(MIDIEndpointRef endpoint) {
    return CCoreMidi::GetPortPropertyInteger(endpoint, kMIDIPropertyUniqueID);
  }
  // Binds the ports as the start-up does: from the saved IDs.
  CCoreMidi& StartWithSaved() {
    CCoreMidi& midi = StartCoreMidi();
    // Loading fails without the section, so a test must save something before it calls this.
    // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(midi.LoadPreference());
    return midi;
  }

  std::vector<MIDIEndpointRef> mSources;
  std::vector<MIDIEndpointRef> mDestinations;
};

TEST_F(DeviceMenu, ListsNoDeviceThenTheEndpointsLiterallyAndSelectsTheBoundOne) {
  // Source 2 shares its name with source 0, so only the ID can lead to the right item: index 2 is
  // item 4.
  SetSavedID("Inport ID 0", UniqueID(mSources[2]));
  SetSavedID("Outport ID 1", UniqueID(mDestinations[1]));
  CCoreMidi& midi = StartWithSaved();

  short selected = 0;
  const MenuPtr in(midi.CreateInportDeviceMenu(0, selected));
  ASSERT_TRUE(in);
  EXPECT_EQ(Items(in.get()), (std::vector<std::string>{"None", "VARN KZ-500", "Keyboard", "VARN KZ-500"}));
  EXPECT_EQ(selected, 4) << "the bound source, not the first one of that name";

  const MenuPtr out(midi.CreateOutportDeviceMenu(1, selected));
  ASSERT_TRUE(out);
  EXPECT_EQ(Items(out.get()), (std::vector<std::string>{"None", "VARN KZ-500", "Synth;(A/B<I^1!x"}));
  EXPECT_EQ(selected, 3);
  EXPECT_TRUE(IsMenuItemEnabled(out.get(), 3)) << "a \"(\" in a name must not disable its item";

  // Nothing was saved for in port 1, so "None" is selected.
  const MenuPtr unbound(midi.CreateInportDeviceMenu(1, selected));
  ASSERT_TRUE(unbound);
  EXPECT_EQ(selected, 1);
}

TEST_F(DeviceMenu, TheSavedNameOfAnAbsentDeviceComesLast) {
  struct SCase {
    const char* name;
    bool out;
    long savedID;  // the port's unique ID after loading
    std::string savedName;
    std::vector<std::string> items;
    short selected;
  };
  const std::vector<std::string> sources{"None", "VARN KZ-500", "Keyboard", "VARN KZ-500"};
  const std::vector<std::string> destinations{"None", "VARN KZ-500", "Synth;(A/B<I^1!x"};
  // Takes the list by value, so the shared lists above stay as they are for the other cases.
  auto with = [](std::vector<std::string> items, const std::string& last) {
    items.push_back(last);
    return items;
  };
  // No endpoint has the ID 987654. "None" and three sources fill items 1 to 4, so an absent device
  // is item 5, selected if the ID is -1 or unknown but not if it is 0. When the name adds no item,
  // the selection falls back to 1 even for a remembered ID. In the last case 250 + 14 characters
  // make 264, and the cut at 255 leaves five of the ending.
  const SCase cases[] = {
      {"absent and remembered: selected", false, 987654, "Old Synth", with(sources, "Old Synth (Unconnected)"), 5},
      {"chosen as absent before", false, -1, "Old Synth", with(sources, "Old Synth (Unconnected)"), 5},
      {"no device: listed, not selected", false, 0, "Old Synth", with(sources, "Old Synth (Unconnected)"), 1},
      {"saved None", false, 987654, "None", sources, 1},
      {"saved empty", false, 987654, "", sources, 1},
      {"name of a present source", false, 987654, "Keyboard", sources, 1},
      {"out port", true, 987654, "Gone", with(destinations, "Gone (Unconnected)"), 4},
      {"cut to 255 characters", true, 987654, std::string(250, 'x'),
       with(destinations, std::string(250, 'x') + " (Unc"), 4},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before has saved; the new values must be in the store before the layer
    // loads them.
    UPreference::CleanUp();
    const std::string prefix = c.out ? "Outport " : "Inport ";
    SetSavedID(prefix + "ID 0", c.savedID);
    SetSaved(prefix + "Device Name 0", c.savedName);
    CCoreMidi& midi = StartWithSaved();
    short selected = 0;
    const MenuPtr menu(c.out ? midi.CreateOutportDeviceMenu(0, selected) : midi.CreateInportDeviceMenu(0, selected));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Items(menu.get()), c.items);
    EXPECT_EQ(selected, c.selected);
    mCoreMidi.reset();
  }
}

// A device whose name holds a comma, saved at quit after quit: its line does not grow, and the menu lists the
// device once, not a second time as an absent one.
TEST_F(DeviceMenu, ANameWithACommaIsListedOnceAfterManyQuits) {
  Unit().AddSource("Synth, Port 1");
  const KZTest::TempDir dir;
  const FSSpec file = KZTest::SpecOf(dir / "Prefs");
  for (int quit = 0; quit < 3; ++quit) {
    CCoreMidi& midi = StartCoreMidi();
    // The first round binds by name; the later ones get the binding from the file the round before
    // wrote, so any growth would add up.
    if (quit == 0) {
      ASSERT_TRUE(midi.SetInPortInfo(0, "Synth, Port 1"));
    } else {
      ASSERT_TRUE(midi.LoadPreference());
    }
    midi.SavePreference();
    mCoreMidi.reset();
    ASSERT_EQ(UPreference::SaveFile(file, 0, 0), noErr);
    UPreference::CleanUp();
    ASSERT_EQ(UPreference::LoadFile(file), noErr);
  }
  const std::string text = KZTest::ReadText(dir / "Prefs");
  // Different positions would mean that the name had been written more than once.
  EXPECT_EQ(text.find("Port 1"), text.rfind("Port 1")) << text;

  CCoreMidi& midi = StartWithSaved();
  short selected = 0;
  const MenuPtr menu(midi.CreateInportDeviceMenu(0, selected));
  ASSERT_TRUE(menu);
  EXPECT_EQ(Items(menu.get()),
            (std::vector<std::string>{"None", "VARN KZ-500", "Keyboard", "VARN KZ-500", "Synth, Port 1"}));
  // The added source is the fourth, at index 3, and so item 5.
  EXPECT_EQ(selected, 5);
}

TEST_F(DeviceMenu, WithoutTheSettingsSectionNoSavedDeviceIsListed) {
  // Starts without loading, since there is no section to load from.
  CCoreMidi& midi = StartCoreMidi();
  short selected = 0;
  const MenuPtr menu(midi.CreateInportDeviceMenu(0, selected));
  ASSERT_TRUE(menu);
  EXPECT_EQ(CountMenuItems(menu.get()), 4);
  EXPECT_EQ(selected, 1);
  EXPECT_FALSE(UPreference::SeekTag(kSettingsTag, false)) << "building a menu must not create the section";
}

TEST_F(DeviceMenu, EachMenuIsAFreshCopyOfTheTemplate) {
  CCoreMidi& midi = StartCoreMidi();
  short selected = 0;
  const MenuPtr first(midi.CreateInportDeviceMenu(0, selected));
  // Both menus are kept alive at once; had the first been disposed of, the second could get its
  // address and the comparison would prove nothing.
  const MenuPtr second(midi.CreateInportDeviceMenu(0, selected));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(CountMenuItems(second.get()), 4) << "the items of the first menu leaked into the second";
}

// Stands for a machine without the MIDI system; the rest of the layer is unchanged.
class CUnavailableMidi : public CCoreMidi {
 public:
  bool IsSystemAvailable() const override { return false; }
};

TEST_F(DeviceMenu, AnUnavailableSystemGivesNoMenu) {
  CUnavailableMidi midi;
  // 7 is no result the call would give here, so the 1 below shows that the selection is set even
  // when no menu is made.
  short selected = 7;
  EXPECT_EQ(midi.CreateInportDeviceMenu(0, selected), nullptr);
  EXPECT_EQ(selected, 1);
  selected = 7;
  EXPECT_EQ(midi.CreateOutportDeviceMenu(0, selected), nullptr);
  EXPECT_EQ(selected, 1);
}

}  // namespace
