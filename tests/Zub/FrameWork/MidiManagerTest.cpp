// Building inputs and outputs from element definitions, with the exact messages of every failure; the dump,
// and emptying the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "tests/Zub/FrameWork/MidiFakes.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"

namespace {

using Defs = CZubElementDefs;

// A manager of its own, the process's one while the test runs, with a monitor output to read.
class MidiManagerTest : public ::testing::Test {
 protected:
  // The monitor is attached in the body, after the member initializers have built the manager.
  MidiManagerTest() { mManager->SetMonitorOut(&mMonitor); }

  // Only queues a definition; no input exists until Create converts it. The first argument is the
  // definition's own name, which is separate from the "name" entry given to the input.
  void AddIn(const std::string& name, Defs defs) { mManager->GetMidiInDefs().emplace_back(name, std::move(defs)); }
  void AddOut(const std::string& name, Defs defs) { mManager->GetMidiOutDefs().emplace_back(name, std::move(defs)); }

  // The monitor and the buffer manager are declared before the manager that points to them, so
  // they outlive it.
  CTextOutRecorder mMonitor;
  CFakeBufferManager mBuffers;
  std::unique_ptr<CZubMidiManager> mManager = std::make_unique<CZubMidiManager>();
};

// The soft thru is found by the output's "name" entry, "thru", and not by its definition name,
// "out1". Address sizes may be decimal or hexadecimal, and entries left out keep their defaults,
// such as 41H and 10H on the second output.
TEST_F(MidiManagerTest, BuildsInputsAndOutputsFromTheirDefinitions) {
  AddIn("in0", {{"name", "KZ-500"}, {"modelID", "00 00 60"}, {"addressSize", "3"}, {"midiOutRef", "thru"}});
  AddOut("out0", {{"name", "KZ-500"}, {"modelID", "00 00 60"}});
  AddOut("out1", {{"name", "thru"}, {"addressSize", "0x2"}});

  // The checks below index into the lists, so a failed Create has to end the test here.
  ASSERT_TRUE(mManager->Create(&mBuffers)) << mMonitor.Joined();
  EXPECT_EQ(mMonitor.Joined(), "");
  EXPECT_EQ(&MidiManager(), mManager.get());
  EXPECT_EQ(mManager->GetBufferManager(), &mBuffers);
  ASSERT_EQ(MidiIns().size(), 1u);
  ASSERT_EQ(MidiOuts().size(), 2u);
  const CZubMidiIn& in = MidiIns()[0];
  EXPECT_EQ(in.mName, "KZ-500");
  EXPECT_EQ(in.mModelId, (Bytes{0x00, 0x00, 0x60}));
  EXPECT_EQ(in.mAddressSize, 3);
  EXPECT_EQ(in.mMidiOut, MidiOuts().Find("thru"));
  EXPECT_EQ(MidiOuts()[1].mAddressSize, 2);
  EXPECT_EQ(MidiOuts()[1].mVenderId, 0x41);
  EXPECT_EQ(MidiOuts()[1].mDeviceId, 0x10);
}

// A bad value gives two lines: the reason, then the name of the definition that failed. Unknown
// keys give a single line that lists them in their order of appearance.
TEST_F(MidiManagerTest, ConversionFailuresAndTheirMessages) {
  struct Case {
    const char* name;
    bool output;
    Defs defs;
    const char* monitor;
  };
  // Entries are applied in order: with addressSize ahead of name, the message of the negative size
  // still shows an empty name. Unknown keys are reported only after the known ones were applied,
  // so "KZ" appears even where "size" comes before the name.
  const std::vector<Case> cases = {
      {"address size above 4",
       false,
       {{"name", "KZ"}, {"addressSize", "5"}},
       "MIDI KZ addressSize must be 1 through 4.\nUnable to convert element definitions def to MIDI in.\n"},
      {"address size 0",
       true,
       {{"name", "KZ"}, {"addressSize", "0"}},
       "MIDI KZ addressSize must be 1 through 4.\nUnable to convert element definitions def to MIDI out.\n"},
      {"negative address size",
       false,
       {{"addressSize", "-1"}, {"name", "KZ"}},
       "MIDI  addressSize must be 1 through 4.\nUnable to convert element definitions def to MIDI in.\n"},
      {"address size not a number",
       false,
       {{"name", "KZ"}, {"addressSize", "x"}},
       "MIDI KZ addressSize is invalid. : x\nUnable to convert element definitions def to MIDI in.\n"},
      {"unknown key",
       false,
       {{"name", "KZ"}, {"colour", "red"}, {"addressSize", "2"}},
       "Midi KZ unknown tags. : colour, \n"},
      {"two unknown keys",
       true,
       {{"size", "1"}, {"name", "KZ"}, {"colour", "red"}},
       "Midi KZ unknown tags. : size, colour, \n"},
      {"an output's key on an input",
       false,
       {{"name", "KZ"}, {"midiMessageValueRef", "v"}},
       "Midi KZ unknown tags. : midiMessageValueRef, \n"},
      {"an input's key on an output",
       true,
       {{"name", "KZ"}, {"midiOutRef", "thru"}},
       "Midi KZ unknown tags. : midiOutRef, \n"},
  };
  for (const Case& c : cases) {
    // The old manager has to go before the next one is made. Its destruction hands global access
    // back to the framework's objects, and that must not happen after the new manager has taken
    // over.
    mManager = nullptr;
    mManager = std::make_unique<CZubMidiManager>();
    mManager->SetMonitorOut(&mMonitor);
    mMonitor.mWrites.clear();
    if (c.output)
      AddOut("def", c.defs);
    else
      AddIn("def", c.defs);
    EXPECT_FALSE(mManager->Create(&mBuffers)) << c.name;
    EXPECT_EQ(mMonitor.Joined(), c.monitor) << c.name;
  }
}

// The conversion consumes the entries it knows and leaves the rest for the caller to report. A
// repeated name or model ID replaces the earlier value, while rootStruct and rootStructRef both
// append to one list in order.
TEST_F(MidiManagerTest, KnownKeysAreAppliedAndRemovedUnknownOnesStay) {
  CZubMidiIn in;
  Defs defs = {{"name", "first"},       {"rootStruct", "patch"}, {"what", "1"},
               {"modelID", "42"},       {"modelID", "00 60"},    {"rootStructRef", "system"},
               {"midiStructRef", "ms"}, {"name", "second"},      {"midiOutRef", "thru"}};
  // The unknown key "what" does not make the conversion itself fail; Create is what turns
  // leftovers into an error.
  ASSERT_TRUE(in.ConvertFromElementDefs(defs));
  EXPECT_EQ(defs, (Defs{{"what", "1"}}));
  EXPECT_EQ(in.mName, "second");
  EXPECT_EQ(in.mModelId, (Bytes{0x00, 0x60})) << "a later model ID replaces an earlier one";
  EXPECT_EQ(in.mRootStructNames, (std::vector<CZubName>{"patch", "system"}));
  EXPECT_EQ(in.mMidiStructName, CZubName("ms"));
  EXPECT_EQ(in.mMidiOutName, "thru");

  CZubMidiOut out;
  Defs outDefs = {{"midiMessageValueRef", "value"}, {"addressSize", "1"}};
  ASSERT_TRUE(out.ConvertFromElementDefs(outDefs));
  EXPECT_TRUE(outDefs.empty());
  EXPECT_EQ(out.mMidiMessageValueName, "value");
  EXPECT_EQ(out.mAddressSize, 1);
}

// These definitions convert without error and fail later, when the names in them are resolved to
// structs, outputs and value operators.
TEST_F(MidiManagerTest, BindingFailuresAndTheirMessages) {
  CFakeStruct patch("patch", 0, 0x100);
  CFakeStruct midi("midi", 0, 0x10);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Defs>> ins;
    std::vector<std::pair<std::string, Defs>> outs;
    const char* monitor;
  };
  // The MIDI struct case names "patch", which exists as a plain struct but not among the MIDI
  // structs, so the two lookups must stay separate. In the case with two outputs, A claims patch
  // first and B is the one that fails.
  const std::vector<Case> cases = {
      {"input root struct unknown",
       {{"i", {{"name", "KZ"}, {"rootStruct", "nowhere"}}}},
       {},
       "Unable to convert root struct name nowhere to struct.\nUnable to create MIDI in KZ.\n"},
      {"input MIDI struct unknown",
       {{"i", {{"name", "KZ"}, {"midiStructRef", "patch"}}}},
       {},
       "Unable to convert MIDI struct name patch to struct.\nUnable to create MIDI in KZ.\n"},
      {"soft-thru output unknown",
       {{"i", {{"name", "KZ"}, {"midiOutRef", "nothru"}}}},
       {{"o", {{"name", "thru"}}}},
       "Unable to convert MIDI output name nothru to MIDI output.\nUnable to create MIDI in KZ.\n"},
      {"output root struct unknown",
       {},
       {{"o", {{"name", "A"}, {"rootStructRef", "nowhere"}}}},
       "Unable to convert root struct name nowhere to struct.\nUnable to create MIDI out A.\n"},
      {"root struct on two outputs",
       {},
       {{"o", {{"name", "A"}, {"rootStruct", "patch"}}}, {"p", {{"name", "B"}, {"rootStruct", "patch"}}}},
       "Unable to associate root struct patch to plural MIDI outputs.\nUnable to create MIDI out B.\n"},
      {"output MIDI struct unknown",
       {},
       {{"o", {{"name", "A"}, {"midiStructRef", "nowhere"}}}},
       "Unable to convert MIDI struct name nowhere to struct.\nUnable to create MIDI out A.\n"},
      {"message value refused",
       {},
       {{"o", {{"name", "A"}, {"midiMessageValueRef", "other"}}}},
       "Unable to create MIDI message value operator other.\nUnable to create MIDI out A.\n"},
  };
  for (const Case& c : cases) {
    mManager = nullptr;
    mManager = std::make_unique<CZubMidiManager>();
    mManager->SetMonitorOut(&mMonitor);
    mMonitor.mWrites.clear();
    // The struct outlives the manager of each case and keeps its link to an output. Without this
    // reset, a link left from an earlier case could make the next output look like a second owner.
    patch.mMidiOut = nullptr;
    mBuffers.mStructs = {{"patch", &patch}, {"midi", &midi}};
    mBuffers.mMidiStructs = {{"midi", &midi}};
    for (const auto& [name, defs] : c.ins) AddIn(name, defs);
    for (const auto& [name, defs] : c.outs) AddOut(name, defs);
    EXPECT_FALSE(mManager->Create(&mBuffers)) << c.name;
    EXPECT_EQ(mMonitor.Joined(), c.monitor) << c.name;
  }
}

// An input keeps a list of its root structs, whereas an output is recorded in the struct itself.
// One struct can therefore serve an input and an output together, though not two outputs.
TEST_F(MidiManagerTest, BindsStructsToInputsAndOutputs) {
  CFakeStruct patch("patch", 0, 0x100);
  CFakeStruct midi("midi", 0, 0x10);
  mBuffers.mStructs = {{"patch", &patch}, {"midi", &midi}};
  mBuffers.mMidiStructs = {{"midi", &midi}};
  AddIn("i", {{"name", "KZ"}, {"rootStruct", "patch"}, {"midiStructRef", "midi"}});
  AddOut("o", {{"name", "KZ"}, {"rootStruct", "patch"}, {"midiMessageValueRef", "value"}});
  ASSERT_TRUE(mManager->Create(&mBuffers)) << mMonitor.Joined();
  EXPECT_EQ(MidiIns()[0].mRootStructs, std::vector<CZubBuffer*>{&patch});
  EXPECT_EQ(MidiIns()[0].mMidiStruct, &midi);
  EXPECT_EQ(patch.mMidiOut, &MidiOuts()[0]);
}

// Address size 9 is out of range, so the conversion fails; with the monitor detached, the result
// of Create is the only sign of it.
TEST_F(MidiManagerTest, WithoutMonitorOutputFailuresAreSilent) {
  mManager->SetMonitorOut(nullptr);
  AddIn("i", {{"addressSize", "9"}});
  EXPECT_FALSE(mManager->Create(nullptr));
  EXPECT_TRUE(mMonitor.mWrites.empty());
}

// Vendor and device IDs print in decimal, so 41H appears as 65 and 7FH as 127. Each model ID byte
// prints as two hexadecimal digits and a space, which leaves a blank before the comma.
TEST_F(MidiManagerTest, DumpListsInputsAndOutputsIndented) {
  MidiIns().resize(1);
  MidiIns()[0].mName = "KZ-500";
  MidiIns()[0].mModelId = {0x00, 0x00, 0x60};
  MidiOuts().resize(1);
  MidiOuts()[0].mName = "thru";
  MidiOuts()[0].mDeviceId = 0x7F;
  MidiOuts()[0].mAddressSize = 2;
  CTextOutRecorder out;
  mManager->Dump(out);
  EXPECT_EQ(out.Joined(), "    <!-- MIDI inputs -->\n"
                          "    KZ-500, venderId=65, deviceId=16, modelId=00 00 60 , addressSize=4\n"
                          "    <!-- MIDI outputs -->\n"
                          "    thru, venderId=65, deviceId=127, modelId=, addressSize=2\n");
  // The manager has to take back the indentation it added, or later output would be shifted.
  EXPECT_EQ(out.GetIndentation(), "");
}

// Each fake device counts its own deletion through the pointer it was given, so the total shows
// both a missed device and a double deletion.
TEST_F(MidiManagerTest, InitializeDeletesEveryDeviceOnceAndEmptiesTheLists) {
  int deletions = 0;
  new CFakeInDevice(&deletions);
  new CFakeInDevice(&deletions);
  new CFakeOutDevice(&deletions);
  MidiIns().resize(3);
  MidiOuts().resize(3);
  AddIn("i", {});
  AddOut("o", {});
  // The list must be emptied in place: references obtained from MidiIns() have to stay valid
  // across Initialize.
  CZubMidiIns* const ins = &MidiIns();

  mManager->Initialize();
  EXPECT_EQ(deletions, 3);
  EXPECT_TRUE(MidiInDevices().empty());
  EXPECT_TRUE(MidiOutDevices().empty());
  EXPECT_TRUE(MidiIns().empty());
  EXPECT_TRUE(MidiOuts().empty());
  EXPECT_TRUE(mManager->GetMidiInDefs().empty());
  EXPECT_TRUE(mManager->GetMidiOutDefs().empty());
  EXPECT_EQ(&MidiIns(), ins);

  // With the registries already empty, a second call must find nothing left to delete.
  mManager->Initialize();
  EXPECT_EQ(deletions, 3);
}

// After the destruction, global access must lead to the framework's own manager and not to the one
// that is gone.
TEST_F(MidiManagerTest, ADestroyedManagerDeletesItsDevicesAndHandsBackToTheFrameworkObjects) {
  int deletions = 0;
  new CFakeOutDevice(&deletions);
  new CFakeInDevice(&deletions);
  mManager = nullptr;
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(&MidiManager(), &ZubL().GetMidiManager());
}

}  // namespace
