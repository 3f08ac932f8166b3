// The MIDI device dialog on the virtual driver: the stored device ID it opens on, the port menus with the
// endpoints present when it opens (also one connected after the last setup, and a remembered device that is
// absent), OK applying and saving every choice, Cancel changing nothing, and how it looks in both languages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/Toolbox/EventLoop.h"
#include "librarian/app/SetupMidiDevicesDialog.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;
using Dialog = CSetupMidiDevicesDialog;

// Runs the MIDI device dialog over a CoreMIDI layer whose endpoints come from an emulated client,
// so the port menus have known contents. SetUp adds the endpoints, a test then starts the layer,
// with or without bindings, and only after that queues its responses and opens the dialog. State
// takes the layer's live bindings together with the saved preferences, so Cancel can be checked by
// comparing two snapshots and OK by comparing one with the expected values. Ports are told apart
// by their endpoints' unique IDs, since a source and a destination share a name.
constexpr char kGeneral[] = "General Settings";
constexpr char kCoreMidi[] = "CoreMIDI Settings";

std::vector<std::string> Items(const LPopupButton& popup) {
  std::vector<std::string> items;
  for (SInt16 item = 1; item <= popup.GetMenuItemCount(); ++item) {
    Str255 text;
    items.push_back(Text(popup.GetMenuItemText(item, text)));
  }
  return items;
}

std::string Chosen(const LPopupButton& popup) {
  Str255 text;
  return Text(popup.GetMenuItemText(popup.GetCurrentMenuItem(), text));
}

// GetParamString hands back a default instead of reporting a missing key, so a marker text is
// given as the default and turned into nullopt. A stored text equal to the marker would also read
// as missing.
std::optional<std::string> StoredText(const char* tag, const char* key) {
  if (!UPreference::SeekTag(P(tag), false)) return std::nullopt;
  const unsigned char* text = UPreference::GetParamString(P(key), P("<missing>"), 0);
  const std::string value = Text(text);
  return value == "<missing>" ? std::nullopt : std::optional<std::string>(value);
}

// Everything the dialog may change: the bindings, the in ports' connection, the stored device ID and the
// saved bindings.
struct SState {
  // The index is the port number and the value the bound endpoint's unique ID, with 0 for a port
  // set to None.
  std::vector<SInt32> ins;
  std::vector<SInt32> outs;
  bool connected = false;
  std::optional<long> deviceID;
  // In the order in port 0, in port 1, out port 0, out port 1, the same as the names below.
  std::vector<std::optional<long>> savedIDs;
  std::vector<std::optional<std::string>> savedNames;
  // Compares every member, so a field added to this struct is covered by the Cancel test without
  // further work, provided State fills it.
  bool operator==(const SState&) const = default;
};

// Two sources and two destinations of the emulated unit's client, the layer over them, and the dialog's
// environment.
class SetupMidiDevicesDialog : public TDialogFixture<MacMidiTest::CVirtualMidiFixture> {
 protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    // A skip in the base class only returns from the base's SetUp, so this one has to stop by
    // itself before it touches the unit.
    if (IsSkipped()) return;
    // The order of adding matters: the tests expect "None" as item 1, the unit as item 2 and the
    // keyboard, or the synth below, as item 3.
    mSources = {Unit().AddSource("VARN KZ-500"), Unit().AddSource("Keyboard")};
    mDestinations = {Unit().AddDestination("VARN KZ-500"), Unit().AddDestination("Synth")};
  }
  static SInt32 UniqueID(MIDIEndpointRef endpoint) {
    return CCoreMidi::GetPortPropertyInteger(endpoint, kMIDIPropertyUniqueID);
  }
  bool Open(const std::string& name = "KZ-500") {
    // The dialog gets a plain pointer; the fixture goes on owning the layer, which the tests still
    // read after the dialog is gone.
    Dialog dialog(mCoreMidi.get(), name);
    return dialog.OpenDialog(&mApp);
  }
  SState State() const {
    SState state;
    for (long port = 0; port < 2; ++port) {
      state.ins.push_back(mCoreMidi->GetInPortInfo(port).uniqueID);
      state.outs.push_back(mCoreMidi->GetOutPortInfo(port).uniqueID);
    }
    // Recorded beside the bindings because a port could keep its endpoint's ID and still have lost
    // its connection.
    state.connected = mCoreMidi->IsInportConnected();
    state.deviceID = StoredValue(kGeneral, "Device ID");
    for (const char* key : {"Inport ID 0", "Inport ID 1", "Outport ID 0", "Outport ID 1"}) {
      state.savedIDs.push_back(StoredValue(kCoreMidi, key));
    }
    for (const char* key :
         {"Inport Device Name 0", "Inport Device Name 1", "Outport Device Name 0", "Outport Device Name 1"}) {
      state.savedNames.push_back(StoredText(kCoreMidi, key));
    }
    return state;
  }
  // In port 0 and out port 0 on the unit, out port 1 on the synth, in port 1 on nothing; saved; device ID 5.
  CCoreMidi& StartBound() {
    CCoreMidi& midi = StartCoreMidi();
    EXPECT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
    EXPECT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
    EXPECT_TRUE(midi.SetOutPortInfo(1, "Synth"));
    // Must come after the bindings, so that the saved values in a snapshot agree with the live
    // ones before the dialog opens.
    midi.SavePreference();
    Store(kGeneral, "Device ID", 5);
    return midi;
  }

  std::vector<MIDIEndpointRef> mSources;
  std::vector<MIDIEndpointRef> mDestinations;
};

TEST_F(SetupMidiDevicesDialog, TheDeviceIDPopupHoldsOneToThirtyTwo) {
  StartCoreMidi();
  std::vector<std::string> items;
  // Pane 12 is the device ID popup. Its items run from 1, so an item's number and its text are the
  // same.
  QueueModalResponse(WhileShown([&](LWindow& dialog) { items = Items(PaneOf<LPopupButton>(dialog, 12)); }));
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(Open());
  std::vector<std::string> expected;
  for (int id = 1; id <= 32; ++id) expected.push_back(std::to_string(id));
  EXPECT_EQ(items, expected);
}

TEST_F(SetupMidiDevicesDialog, AStoredDeviceIDSelectsItsItemAndOKKeepsIt) {
  StartCoreMidi();
  Store(kGeneral, "Device ID", 17);
  std::string shown;
  QueueModalResponse(WhileShown([&](LWindow& dialog) { shown = Chosen(PaneOf<LPopupButton>(dialog, 12)); }));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  EXPECT_EQ(shown, "17");
  EXPECT_EQ(StoredValue(kGeneral, "Device ID"), 17);
}

TEST_F(SetupMidiDevicesDialog, ADeviceIDOfNoItemLeavesTheResourcesItemWhichOKStores) {
  StartCoreMidi();
  struct SCase {
    const char* what;
    std::optional<long> stored;
  };
  // The value 273 is 256 + 17: cut down to 8 bits it would wrongly choose item 17, so the whole
  // number has to be checked against 1 to 32.
  for (const SCase& c : {SCase{"no section", std::nullopt}, SCase{"0", 0L}, SCase{"33", 33L}, SCase{"-5", -5L},
                         SCase{"128", 128L}, SCase{"273 (17 in 8 bits)", 273L}}) {
    SCOPED_TRACE(c.what);
    UPreference::CleanUp();
    if (c.stored) Store(kGeneral, "Device ID", *c.stored);
    std::string shown;
    QueueModalResponse(WhileShown([&](LWindow& dialog) { shown = Chosen(PaneOf<LPopupButton>(dialog, 12)); }));
    QueueModalResponse(Button(msg_OK));
    EXPECT_TRUE(Open());
    EXPECT_EQ(shown, "1");
    // OK stores the item on display, so an unusable value is replaced by 1 even though the user
    // chose nothing.
    EXPECT_EQ(StoredValue(kGeneral, "Device ID"), 1);
  }
}

TEST_F(SetupMidiDevicesDialog, ChoosingADeviceIDThroughThePopup) {
  StartCoreMidi();
  QueueModalResponse(WhileShown([](LWindow& dialog) { Click(PaneOf<LPopupButton>(dialog, 12), Point{11, 140}); }));
  // Answers the popup's own menu, which the click before it opens; item 17 is device ID 17.
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 17));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  EXPECT_EQ(StoredValue(kGeneral, "Device ID"), 17);
}

TEST_F(SetupMidiDevicesDialog, TheMenusListTheEndpointsWithTheBoundOnesChosen) {
  StartBound();
  std::vector<std::vector<std::string>> items;
  std::vector<std::string> chosen;
  std::string name;
  QueueModalResponse(WhileShown([&](LWindow& dialog) {
    // Panes 10 and 11 are in port 0 and out port 0, panes 13 and 14 are in port 1 and out port 1.
    // The expected lists below follow this order.
    for (const PaneIDT pane : {10, 11, 13, 14}) {
      items.push_back(Items(PaneOf<LPopupButton>(dialog, pane)));
      chosen.push_back(Chosen(PaneOf<LPopupButton>(dialog, pane)));
    }
    name = PaneOf<LStaticText>(dialog, 20).GetText();
  }));
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(Open());
  const std::vector<std::string> sources{"None", "VARN KZ-500", "Keyboard"};
  const std::vector<std::string> destinations{"None", "VARN KZ-500", "Synth"};
  EXPECT_EQ(items, (std::vector<std::vector<std::string>>{sources, destinations, sources, destinations}));
  // Matches StartBound: in port 1 was never bound, so its popup stands on "None".
  EXPECT_EQ(chosen, (std::vector<std::string>{"VARN KZ-500", "VARN KZ-500", "None", "Synth"}));
  EXPECT_EQ(name, "KZ-500");
}

TEST_F(SetupMidiDevicesDialog, ASourceConnectedAfterTheLastSetupIsListed) {
  StartBound();
  const MIDIEndpointRef added = Unit().AddSource("New Keyboard");
  // The program's event loop delivers the notification, as it would while the user goes to the menu.
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] {
    // The notification arrives through the event loop, so the loop is run in short turns of 10 ms
    // until the layer has noticed the change. Opening earlier would leave it open whether the
    // dialog had dealt with a pending change.
    RunCurrentEventLoop(0.01);
    return mCoreMidi->IsSetupChanged();
  }));
  std::vector<std::string> in0;
  std::vector<std::string> in1;
  std::string chosen;
  QueueModalResponse(WhileShown([&](LWindow& dialog) {
    in0 = Items(PaneOf<LPopupButton>(dialog, 10));
    in1 = Items(PaneOf<LPopupButton>(dialog, 13));
    chosen = Chosen(PaneOf<LPopupButton>(dialog, 10));
  }));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  const std::vector<std::string> expected{"None", "VARN KZ-500", "Keyboard", "New Keyboard"};
  EXPECT_EQ(in0, expected);
  EXPECT_EQ(in1, expected);
  EXPECT_EQ(chosen, "VARN KZ-500") << "the binding survived the rebuild";
  // It was true before the dialog opened, so bringing the menus up to date has also settled the
  // pending change.
  EXPECT_FALSE(mCoreMidi->IsSetupChanged());
  // The unique ID shows that OK stored the same endpoint again, not merely one of the same name.
  EXPECT_EQ(mCoreMidi->GetInPortInfo(0).uniqueID, UniqueID(mSources[0]));
  EXPECT_NE(UniqueID(added), 0);
}

TEST_F(SetupMidiDevicesDialog, CancelAfterChangingEveryPopupChangesNothing) {
  StartBound();
  const SState before = State();
  ASSERT_EQ(before.deviceID, 5);
  // Together with the line above it makes sure that there is something to lose: two empty
  // snapshots would also compare equal.
  ASSERT_TRUE(before.connected);
  // The lambda does nothing; the response only carries the control values set on the next line.
  SModalResponse change = WhileShown([](LWindow&) {});
  // Pairs of a pane and its new item: in port 0 to the keyboard, out port 0 to None, device ID 20,
  // and in port 1 and out port 1 to the unit. Each differs from what StartBound set.
  change.controls = {{10, 3}, {11, 1}, {12, 20}, {13, 2}, {14, 2}};
  QueueModalResponse(change);
  // A second response, so that the new values are in place when they are read. Without this check,
  // Cancel could pass because nothing had been changed.
  QueueModalResponse(WhileShown([](LWindow& dialog) {
    EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 10)), "Keyboard") << "every popup did change";
    EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 11)), "None");
    EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 12)), "20");
    EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 13)), "VARN KZ-500");
    EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 14)), "VARN KZ-500");
  }));
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(Open());
  EXPECT_EQ(State(), before);
}

TEST_F(SetupMidiDevicesDialog, OKAppliesAndSavesEveryPopup) {
  StartBound();
  SModalResponse change = WhileShown([](LWindow&) {});
  // The same changes as in the Cancel test, so the two tests differ only in the button that ends
  // the dialog.
  change.controls = {{10, 3}, {11, 1}, {12, 20}, {13, 2}, {14, 2}};
  QueueModalResponse(change);
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  const SState after = State();
  // In port 0 moves from the unit to the keyboard while in port 1 takes the unit over, so the
  // source one port gives up must be free for the other within a single OK.
  EXPECT_EQ(after.ins, (std::vector<SInt32>{UniqueID(mSources[1]), UniqueID(mSources[0])}));
  EXPECT_EQ(after.outs, (std::vector<SInt32>{0, UniqueID(mDestinations[0])}));
  EXPECT_TRUE(after.connected);
  EXPECT_EQ(after.deviceID, 20);
  // A port set to None is saved too, as ID 0 with the name "None", so its former binding does not
  // come back at the next load.
  EXPECT_EQ(after.savedIDs, (std::vector<std::optional<long>>{UniqueID(mSources[1]), UniqueID(mSources[0]), 0,
                                                              UniqueID(mDestinations[0])}));
  EXPECT_EQ(after.savedNames,
            (std::vector<std::optional<std::string>>{"Keyboard", "VARN KZ-500", "None", "VARN KZ-500"}));
}

TEST_F(SetupMidiDevicesDialog, TheDeviceNameGivenIsShown) {
  StartCoreMidi();
  for (const char* name : {"KZ-500", "X-1", ""}) {
    SCOPED_TRACE(name);
    std::string shown;
    QueueModalResponse(WhileShown([&](LWindow& dialog) { shown = PaneOf<LStaticText>(dialog, 20).GetText(); }));
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Open(name));
    EXPECT_EQ(shown, *name != 0 ? name : "KZ-500") << "an empty name leaves the resource's text";
  }
}

TEST_F(SetupMidiDevicesDialog, NoMidiSystemIsRefused) {
  try {
    Dialog dialog(nullptr, "KZ-500");
    // Reached only if the constructor did not throw; the refusal comes before any window is
    // opened.
    FAIL() << "constructed without a MIDI system";
  } catch (ExceptionCode code) {
    EXPECT_EQ(code, err_NilPointer);
  }
}

// A MIDI system that offers no device menus (the framework's base behaviour).
class CNoMenus : public CMidiOperation {
 public:
  // Only the two device factories are overridden, so whatever the dialog asks about menus is
  // answered by CMidiOperation itself.
  CMacMidiInDevice* CreateMidiInDevice(int) override { return nullptr; }
  CMacMidiOutDevice* CreateMidiOutDevice(int) override { return nullptr; }
};

TEST_F(SetupMidiDevicesDialog, ASystemWithoutDeviceMenusThrowsAndAppliesNothing) {
  Store(kGeneral, "Device ID", 5);
  CNoMenus noMenus;
  QueueModalResponse(Button(msg_OK));  // taken only if the dialog ran after all
  try {
    Dialog(&noMenus, "KZ-500").OpenDialog(&mApp);
    FAIL() << "opened without device menus";
  } catch (ExceptionCode code) {
    // The same code as for a missing MIDI system, but thrown from OpenDialog, as this dialog could
    // be constructed.
    EXPECT_EQ(code, err_NilPointer);
  }
  EXPECT_EQ(CountModalResponses(), 1u) << "the dialog never ran";
  // The OK queued above was never taken and has to be removed, or it would be left in the script
  // after the test.
  ClearModalScript();
  EXPECT_EQ(StoredValue(kGeneral, "Device ID"), 5);
  EXPECT_EQ(UDesktop::FetchTopModal(), nullptr) << "the dialog's window went with the exception";
}

TEST_F(SetupMidiDevicesDialog, LooksRightInBothLanguagesWithDevicesListed) {
  StartBound();
  // Written over what StartBound saved: an ID and a name that belong to none of the endpoints
  // SetUp added, as if the device had been unplugged since.
  Store(kCoreMidi, "Inport ID 1", 987654);
  // SetParamString takes no section, so the right one has to be selected first.
  ASSERT_TRUE(UPreference::SeekTag(P(kCoreMidi), false));
  UPreference::SetParamString(P("Inport Device Name 1"), P("Old Thru Box"), 0);
  // Brings the edited preference into the layer; otherwise the dialog would still show in port 1
  // as StartBound left it.
  ASSERT_TRUE(mCoreMidi->LoadPreference());
  Store(kGeneral, "Device ID", 17);
  InBothLanguages(
      "MidiDeviceDialog", [&] { return Open(); },
      [](LWindow& dialog) { EXPECT_EQ(Chosen(PaneOf<LPopupButton>(dialog, 13)), "Old Thru Box (Unconnected)"); });
}

}  // namespace
