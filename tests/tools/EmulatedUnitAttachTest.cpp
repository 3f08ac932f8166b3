// The emulated unit that start-up attaches when KZ_MIDI_DRIVER asks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "tools/emulated_unit/EmulatedUnitAttach.h"

namespace {

std::vector<std::string> Names(unsigned long (*count)(), MIDIEndpointRef (*get)(unsigned long)) {
  std::vector<std::string> names;
  for (unsigned long i = 0; i < count(); ++i) {
    std::string name;
    MIDIObjectGetStringProperty(get(i), kMIDIPropertyName, &name);
    names.push_back(name);
  }
  return names;
}

class EmulatedUnitAttach : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MIDIServicesShutdown(), noErr); }
  void TearDown() override {
    EXPECT_EQ(MIDIServicesShutdown(), noErr);
    ::unsetenv("KZ_MIDI_DRIVER");
  }
  static void SetDriver(const std::optional<std::string>& driver) {
    driver ? ::setenv("KZ_MIDI_DRIVER", driver->c_str(), 1) : ::unsetenv("KZ_MIDI_DRIVER");
  }
};

TEST_F(EmulatedUnitAttach, OnlyTheEmulatedDriverAttachesAUnit) {
  for (const std::optional<std::string>& driver :
       {std::optional<std::string>(), std::optional<std::string>("virtual"), std::optional<std::string>("alsa"),
        std::optional<std::string>("Emulated"), std::optional<std::string>("")}) {
    SetDriver(driver);
    EXPECT_EQ(KZTool::AttachEmulatedUnitIfAsked(), nullptr) << driver.value_or("(unset)");
  }
}

TEST_F(EmulatedUnitAttach, TheUnitSitsOnTheInProcessDriverUnderTheNameTheSetupLooksFor) {
  SetDriver("emulated");
  {
    const auto unit = KZTool::AttachEmulatedUnitIfAsked();
    ASSERT_NE(unit, nullptr);
    EXPECT_STREQ(MIDIDriverName(), "virtual");
    // What the automatic setup sees: one source and one destination whose names hold the unit's name.
    EXPECT_EQ(Names(MIDIGetNumberOfSources, MIDIGetSource), std::vector<std::string>{"VARN KZ-500 MIDI OUT"});
    EXPECT_EQ(Names(MIDIGetNumberOfDestinations, MIDIGetDestination), std::vector<std::string>{"VARN KZ-500 MIDI IN"});
    // It answers the program's device ID of a first start ("Device ID" 1).
    EXPECT_EQ(unit->GetBehaviour().deviceId, 0x00);
  }
  // Its endpoints go with it.
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
}

}  // namespace
