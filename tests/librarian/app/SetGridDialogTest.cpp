// The grid dialog: the radio it opens on for each stored state, a click on the other radio through the event
// queue, OK storing the choice, Cancel storing nothing, and how it looks in both languages.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/PowerPlant/LRadioGroupView.h"
#include "librarian/app/SetGridDialog.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;

// Checks the grid dialog against one preference value in both directions: from the stored state to
// the radio chosen on opening, and from the clicked radio to the stored state on OK. A test
// prepares the preference, queues a response that reads or clicks in the live dialog and a button
// that ends it, then opens the dialog and compares. The responses must be queued before Open,
// which returns only when the dialog has ended.
constexpr char kGridSettings[] = "Grid Settings";

class SetGridDialog : public CDialogFixture {
 protected:
  bool Open() { return CSetGridDialog().OpenDialog(&mApp); }
};

TEST_F(SetGridDialog, OpensOnTheStoredState) {
  struct SCase {
    const char* what;
    bool section;
    // Without a value the key is not written at all, which is a different case from a stored 0.
    std::optional<long> stored;
    PaneIDT radio;
  };
  const SCase cases[] = {
      {"no section", false, std::nullopt, CSetGridDialog::kGridOffRadioID},
      {"a section without the key", true, std::nullopt, CSetGridDialog::kGridOffRadioID},
      {"grid off", true, 0L, CSetGridDialog::kGridOffRadioID},
      {"grid on", true, 1L, CSetGridDialog::kGridOnRadioID},
      {"a value other than 1", true, 2L, CSetGridDialog::kGridOffRadioID},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one preference store, so each starts by removing what the one before it
    // stored.
    UPreference::CleanUp();
    // An unrelated key brings the section into being while "Grid State" stays absent.
    if (c.section) Store(kGridSettings, "Other", 5);
    if (c.stored) Store(kGridSettings, "Grid State", *c.stored);
    PaneIDT shown = 0;
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      shown = PaneOf<LRadioGroupView>(dialog, CSetGridDialog::kRadioGroupPaneID).GetCurrentRadioID();
    }));
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Open());
    EXPECT_EQ(shown, c.radio);
    // Compares optionals, so where nothing was stored the key must still be missing; a 0 written
    // by Cancel would fail.
    EXPECT_EQ(StoredValue(kGridSettings, "Grid State"), c.stored) << "Cancel stores nothing";
  }
  // The last case leaves a "Grid Settings" section behind, and the shorter tag must still not be
  // found.
  EXPECT_FALSE(UPreference::SeekTag(P("Grid"), false));
}

TEST_F(SetGridDialog, AClickOnARadioAndOKStoresTheChoice) {
  struct SCase {
    PaneIDT clicked;
    long stored;
  };
  // The preferences are not emptied between these cases, so each opens on the last one's result.
  // The third clicks the radio that is already on, which must stay on and store 0 again.
  for (const SCase& c : {SCase{CSetGridDialog::kGridOnRadioID, 1}, SCase{CSetGridDialog::kGridOffRadioID, 0},
                         SCase{CSetGridDialog::kGridOffRadioID, 0}}) {
    SCOPED_TRACE(c.clicked);
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      Click(PaneOf<LRadioButton>(dialog, c.clicked), Point{10, 8});
      // Checked in the same response as the click, so the change is seen before OK has any part in
      // it.
      EXPECT_EQ(PaneOf<LRadioGroupView>(dialog, 1).GetCurrentRadioID(), c.clicked);
    }));
    QueueModalResponse(Button(msg_OK));
    EXPECT_TRUE(Open());
    EXPECT_EQ(StoredValue(kGridSettings, "Grid State"), c.stored);
  }
}

TEST_F(SetGridDialog, CancelAfterAChangeKeepsTheStoredState) {
  Store(kGridSettings, "Grid State", 1);
  QueueModalResponse(WhileShown([](LWindow& dialog) {
    Click(PaneOf<LRadioButton>(dialog, CSetGridDialog::kGridOffRadioID), Point{10, 8});
  }));
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(Open());
  EXPECT_EQ(StoredValue(kGridSettings, "Grid State"), 1);
}

TEST_F(SetGridDialog, LooksRightInBothLanguages) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    // Has to stay alive across Open, as the dialog is built there; it ends with each turn of the
    // loop.
    const StLanguage language(japanese);
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      EXPECT_TRUE(Screenshot(dialog.GetMacWindow(), std::string("GridDialog") + (japanese ? "Japanese" : "English") + ".png"));
    }));
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Open());
  }
}

}  // namespace
