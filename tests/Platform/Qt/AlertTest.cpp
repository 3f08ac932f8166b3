/*
 * Runs standard alerts without a person and checks the button that answers, the button texts, the
 * icon, the message and the recorded history. Most tests queue a scripted response, then run the
 * alert, which blocks until the script answers; the response's callback inspects the window while
 * it is up. Others post keys beforehand or let a timer click a button inside the alert's own event
 * loop. A table of button sets supplies the parameters and the expected texts. The script queue
 * and the history are shared by the alerts, so the fixture resets the layer around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "Platform/WindowLayer/Dialogs.h"
#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

// Builds a Pascal string, a length byte followed by the text: "OK" becomes 2, 'O', 'K'. The length
// must fit in one byte, so the text may have at most 255 bytes.
std::vector<unsigned char> Pascal(const std::string& bytes) {
  std::vector<unsigned char> text(bytes.size() + 1);
  text[0] = static_cast<unsigned char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), text.begin() + 1);
  return text;
}

// The button sets of the program's alerts: what each button says and which answer it is.
struct SButtonSet {
  const char* name;
  std::optional<std::string> defaultText;  // nullopt: the system's text
  std::optional<std::string> cancelText;   // "" : no such button
  std::optional<std::string> otherText;
  // Zero when the set has no cancel button.
  SInt16 cancelButton;
  QStringList shown;  // right to left: default, cancel, then other
};

// Built on first use and shared afterwards. Tests refer to the sets by index, so a new set belongs
// at the end.
const std::vector<SButtonSet>& ButtonSets() {
  static const std::vector<SButtonSet> sets = {
      {"OK", std::nullopt, "", "", 0, {"OK"}},
      {"OK Cancel", std::nullopt, std::nullopt, "", kAlertStdAlertCancelButton, {"OK", "Cancel"}},
      {"Yes No", "Yes", "No", "", kAlertStdAlertCancelButton, {"Yes", "No"}},
      {"Yes Cancel No", "Yes", "Cancel", "No", kAlertStdAlertCancelButton, {"Yes", "Cancel", "No"}},
  };
  return sets;
}

// Runs an alert of a set with its parameters held for the call.
class CAlert {
 public:
  // The parameter record holds bare pointers into this object's own vectors. The object therefore
  // has to live until Run returns, and a copy of it would still point into the original.
  explicit CAlert(const SButtonSet& set, std::string message = "Unable to read initial file.")
      : mMessage(Pascal(std::move(message))) {
    mParam.movable = true;
    mParam.defaultButton = kAlertStdAlertOKButton;
    mParam.cancelButton = set.cancelButton;
    mParam.position = kWindowAlertPositionMainScreen;
    mParam.defaultText = Text(set.defaultText, mDefault, kAlertDefaultOKText);
    mParam.cancelText = Text(set.cancelText, mCancel, kAlertDefaultCancelText);
    mParam.otherText = Text(set.otherText, mOther, kAlertDefaultOtherText);
  }
  OSErr Run(AlertType type, SInt16* hit) { return StandardAlert(type, mMessage.data(), nullptr, &mParam, hit); }

 private:
  // Maps the three cases of a button text to what the alert expects: no value passes the system's
  // default text constant on, an empty text becomes null and so no button, and other text is
  // stored as a Pascal string.
  static ConstStringPtr Text(const std::optional<std::string>& text, std::vector<unsigned char>& store,
                             ConstStringPtr system) {
    if (!text) {
      return system;
    }
    if (text->empty()) {
      return nullptr;
    }
    // The bytes go into the caller's member and not a local, so the returned pointer stays good
    // after this method ends.
    store = Pascal(*text);
    return store.data();
  }

  std::vector<unsigned char> mMessage;
  std::vector<unsigned char> mDefault, mCancel, mOther;
  AlertStdAlertParamRec mParam;
};

// The buttons of an alert window from the right: default, cancel, and the other one at the far left.
QList<QPushButton*> Buttons(WindowRef window) {
  QList<QPushButton*> buttons = GetQtContentWidget(window)->findChildren<QPushButton*>();
  // Sorted by right edge, since findChildren returns the buttons by their place in the object tree
  // and not by where they stand on screen.
  std::sort(buttons.begin(), buttons.end(),
            [](const QPushButton* a, const QPushButton* b) { return a->geometry().right() > b->geometry().right(); });
  return buttons;
}

QStringList ButtonTexts(WindowRef window) {
  QStringList texts;
  for (const QPushButton* button : Buttons(window)) {
    texts << button->text();
  }
  return texts;
}

class AlertTest : public ::testing::Test {
 protected:
  // Resetting before a test as well as after it gives the history checks an empty start, whatever
  // ran earlier.
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override { QtTest::ResetLayer(); }
};

// Sets LANG for one test (with LC_ALL and LC_MESSAGES unset) and puts everything back.
class StLang {
 public:
  explicit StLang(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      // The value is copied at once, because the pointer from getenv may become invalid when the
      // environment changes. An unset variable is kept as nullopt, so the destructor can tell it
      // from an empty one. LC_ALL and LC_MESSAGES are unset because they take precedence over
      // LANG.
      mSaved.emplace_back(name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
      ::unsetenv(name);
    }
    ::setenv("LANG", lang, 1);
  }
  ~StLang() {
    for (const auto& [name, value] : mSaved) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  StLang(const StLang&) = delete;
  StLang& operator=(const StLang&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

}  // namespace

TEST_F(AlertTest, EveryButtonSetAnswersFromTheScript) {
  struct Case {
    std::size_t set;
    SModalResponse response;
    SInt16 hit;
  };
  // The index picks the button set and the response says which button is pressed, counted in the
  // order default, cancel, other. Two rows ask for something the set lacks, a cancel in set 0 and
  // a third button in set 2, and both fall back to the default button.
  const std::vector<Case> cases = {
      {0, ModalButton(EModalLoop::Alert, 1), kAlertStdAlertOKButton},
      {0, ModalCancel(EModalLoop::Alert), kAlertStdAlertOKButton},  // no cancel button: the default one
      {1, ModalButton(EModalLoop::Alert, 1), kAlertStdAlertOKButton},
      {1, ModalButton(EModalLoop::Alert, 2), kAlertStdAlertCancelButton},
      {1, ModalCancel(EModalLoop::Alert), kAlertStdAlertCancelButton},
      {2, ModalButton(EModalLoop::Alert, 1), kAlertStdAlertOKButton},      // "Yes"
      {2, ModalButton(EModalLoop::Alert, 2), kAlertStdAlertCancelButton},  // "No"
      {2, ModalButton(EModalLoop::Alert, 3), kAlertStdAlertOKButton},      // there is no third button
      {3, ModalButton(EModalLoop::Alert, 1), kAlertStdAlertOKButton},      // "Yes"
      {3, ModalButton(EModalLoop::Alert, 2), kAlertStdAlertCancelButton},  // "Cancel"
      {3, ModalButton(EModalLoop::Alert, 3), kAlertStdAlertOtherButton},   // "No"
      {3, ModalCancel(EModalLoop::Alert), kAlertStdAlertCancelButton},
  };
  for (const Case& c : cases) {
    const SButtonSet& set = ButtonSets()[c.set];
    // A copy, because the table is const and the response needs a callback tied to this pass's
    // variables.
    SModalResponse response = c.response;
    QStringList shown;
    bool defaultMarked = false;
    // The callback refers to locals of this pass. That holds because the alert runs to its end
    // inside Run below, before they go out of scope.
    response.whileShown = [&](WindowRef window) {
      shown = ButtonTexts(window);
      // The empty check comes first, since front() on an empty list is undefined.
      defaultMarked = !Buttons(window).isEmpty() && Buttons(window).front()->isDefault();
    };
    // Must come before Run, which does not return until the alert has been answered.
    QueueModalResponse(response);
    CAlert alert(set);
    SInt16 hit = 0;
    ASSERT_EQ(alert.Run(kAlertCautionAlert, &hit), noErr);
    EXPECT_EQ(hit, c.hit) << set.name << " answered " << c.response.item;
    EXPECT_EQ(shown, set.shown) << set.name;
    EXPECT_TRUE(defaultMarked) << set.name;
  }
  // One history entry per run, so a case that showed no alert, or more than one, is noticed here.
  ASSERT_EQ(GetModalHistory().size(), cases.size());
  EXPECT_EQ(GetModalHistory().front().description, "Unable to read initial file.");
  EXPECT_EQ(GetModalHistory().front().kind, EModalLoop::Alert);
  EXPECT_FALSE(GetModalHistory().front().mismatched);
}

// A strict script cancels an alert nobody scripted and keeps it as mismatched, instead of waiting for a person.
TEST_F(AlertTest, AStrictScriptCancelsAnAlertNobodyScripted) {
  SetModalScriptStrict(true);
  CAlert alert(ButtonSets()[1], "Nobody answers this.");
  SInt16 hit = 0;
  ASSERT_EQ(alert.Run(kAlertCautionAlert, &hit), noErr);
  // Switched off before the checks, so that a failing ASSERT below cannot leave strict mode on.
  SetModalScriptStrict(false);
  EXPECT_EQ(hit, kAlertStdAlertCancelButton);
  ASSERT_EQ(GetModalHistory().size(), 1u);
  EXPECT_EQ(GetModalHistory().front().description, "Nobody answers this.");
  EXPECT_TRUE(GetModalHistory().front().mismatched);
}

TEST_F(AlertTest, KeysAndClicksAnswerARunningAlert) {
  struct Case {
    std::size_t set;
    std::vector<std::pair<UInt8, UInt32>> keys;  // character and key code, posted before the alert runs
    QString click;                               // a button clicked once the alert runs
    SInt16 hit;
  };
  // In the third row Escape has no button to press and the alert stays up; the Enter key behind it
  // in the queue ends it. Without that second key the alert would go on waiting.
  const std::vector<Case> cases = {
      {1, {{13, kVK_Return}}, "", kAlertStdAlertOKButton},
      {1, {{27, kVK_Escape}}, "", kAlertStdAlertCancelButton},
      {0, {{27, kVK_Escape}, {3, kVK_ANSI_KeypadEnter}}, "", kAlertStdAlertOKButton},  // no cancel: Escape does nothing
      {2, {}, "No", kAlertStdAlertCancelButton},
      {3, {}, "No", kAlertStdAlertOtherButton},
  };
  for (const Case& c : cases) {
    for (const auto& [charCode, keyCode] : c.keys) {
      // Posted before the alert runs, so the keys are already in the queue when its event loop
      // starts.
      PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, 0);
    }
    if (!c.click.isEmpty()) {
      const QString click = c.click;
      // Run blocks this function, so the click has to come from a timer that fires inside the
      // alert's event loop. The text is captured by value, which keeps the callback independent of
      // this block.
      QTimer::singleShot(50, [click] {
        WindowRef window = GetAppModalWindow();
        // Inside a lambda this ASSERT leaves only the lambda, not the test.
        ASSERT_NE(window, nullptr);
        for (QPushButton* button : Buttons(window)) {
          if (button->text() == click) {
            button->click();
          }
        }
      });
    }
    CAlert alert(ButtonSets()[c.set]);
    SInt16 hit = 0;
    ASSERT_EQ(alert.Run(kAlertNoteAlert, &hit), noErr);
    EXPECT_EQ(hit, c.hit) << ButtonSets()[c.set].name;
    // The modal window must be gone after each answer, or the next case could find the wrong one.
    EXPECT_EQ(GetAppModalWindow(), nullptr);
  }
}

TEST_F(AlertTest, IconsFollowTheAlertType) {
  for (AlertType type : {kAlertStopAlert, kAlertNoteAlert, kAlertCautionAlert, kAlertPlainAlert}) {
    SModalResponse response = ModalButton(EModalLoop::Alert, 1);
    bool hasIcon = false;
    response.whileShown = [&](WindowRef window) {
      for (const QLabel* label : GetQtContentWidget(window)->findChildren<QLabel*>()) {
        // An alert has several labels and the icon is one of them, so a single label with a pixmap
        // is enough.
        hasIcon = hasIcon || !label->pixmap().isNull();
      }
    };
    QueueModalResponse(response);
    SInt16 hit = 0;
    // The temporary Pascal strings live until the end of the full expression, which covers the
    // whole call. The null parameter record asks for the defaults, an alert answered by its OK
    // button.
    ASSERT_EQ(StandardAlert(type, Pascal("Message").data(), Pascal("Explanation").data(), nullptr, &hit), noErr);
    EXPECT_EQ(hit, kAlertStdAlertOKButton);
    EXPECT_EQ(hasIcon, type != kAlertPlainAlert) << type;
  }
  SInt16 hit = 0;
  // A message and a place for the answer are both required. Each is left out once, and the call
  // returns an error.
  EXPECT_EQ(StandardAlert(kAlertNoteAlert, nullptr, nullptr, nullptr, &hit), paramErr);
  EXPECT_EQ(StandardAlert(kAlertNoteAlert, Pascal("x").data(), nullptr, nullptr, nullptr), paramErr);
}

TEST_F(AlertTest, EnglishAndJapaneseAlertsRenderReadably) {
  struct Case {
    const char* lang;
    std::string message;  // UTF-8, given to the alert in the system script
    std::size_t set;
    std::optional<std::string> yes;
    std::optional<std::string> no;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"en_US.UTF-8", "Unable to read initial file.", 1, std::nullopt, std::nullopt, "alert-english.png"},
      {"ja_JP.UTF-8", "初期ファイルを読み込めません。", 1, std::nullopt, std::nullopt, "alert-japanese.png"},
      {"ja_JP.UTF-8", "変更を保存しますか？", 2, "はい", "いいえ", "alert-japanese-yes-no.png"},
  };
  for (const Case& c : cases) {
    // Created first in the pass, so that the text conversions below and the alert itself run under
    // this language. It goes out of scope with the pass and puts the environment back.
    StLang lang(c.lang);
    // A copy, since the texts may be replaced below and the shared table must stay as it is.
    SButtonSet set = ButtonSets()[c.set];
    // yes decides for both texts, so a row that sets it must set no as well.
    if (c.yes) {
      set.defaultText = SystemTextFromUTF8(*c.yes);
      set.cancelText = SystemTextFromUTF8(*c.no);
    }
    SModalResponse response = ModalButton(EModalLoop::Alert, 1);
    QString messageShown;
    QStringList buttons;
    response.whileShown = [&](WindowRef window) {
      for (const QLabel* label : GetQtContentWidget(window)->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
          // Keeps the last label with text. That is the message here because these alerts have no
          // explanation text.
          messageShown = label->text();
        }
      }
      buttons = ButtonTexts(window);
      // The picture has to be taken in the callback, as the window exists only while the alert
      // runs.
      EXPECT_EQ(RenderWindowToPNG(window, QtTest::ScreenshotPath(c.file).string()), noErr);
    };
    QueueModalResponse(response);
    CAlert alert(set, SystemTextFromUTF8(c.message));
    SInt16 hit = 0;
    ASSERT_EQ(alert.Run(kAlertStopAlert, &hit), noErr);
    // Compares with the UTF-8 original after a trip through the system script, so a character lost
    // in that conversion shows up here.
    EXPECT_EQ(messageShown.toStdString(), c.message);
    if (c.yes) {
      EXPECT_EQ(buttons, (QStringList{QString::fromStdString(*c.yes), QString::fromStdString(*c.no)}));
    } else {
      // The default button reads "OK" in both languages, while the cancel text is asked of the
      // system under the language in force.
      EXPECT_EQ(buttons, (QStringList{"OK", QString::fromStdString(GetStandardCancelText())}));
    }
  }
}

TEST_F(AlertTest, TheCoreFoundationFormsRunTheSameAlert) {
  AlertStdCFStringAlertParamRec param;
  // Fills in the whole record first. The lines below change just the three texts and the cancel
  // button, and the default button stays as the defaults have it.
  ASSERT_EQ(GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne), noErr);
  CFStringRef yes = CFStringCreateWithCString(nullptr, "Yes", kCFStringEncodingUTF8);
  CFStringRef no = CFStringCreateWithCString(nullptr, "No", kCFStringEncodingUTF8);
  CFStringRef cancel = CFStringCreateWithCString(nullptr, "Cancel", kCFStringEncodingUTF8);
  CFStringRef message = CFStringCreateWithCString(nullptr, "Save changes?", kCFStringEncodingUTF8);
  param.defaultText = yes;
  param.cancelText = cancel;
  param.otherText = no;
  param.cancelButton = kAlertStdAlertCancelButton;
  // The third button is the other one, "No" in this alert.
  SModalResponse response = ModalButton(EModalLoop::Alert, 3);
  QStringList buttons;
  response.whileShown = [&](WindowRef window) { buttons = ButtonTexts(window); };
  QueueModalResponse(response);
  DialogRef alert = nullptr;
  // Creating and running are separate steps in this form: the alert is made here and answered in
  // the next call.
  ASSERT_EQ(CreateStandardAlert(kAlertCautionAlert, message, nullptr, &param, &alert), noErr);
  DialogItemIndex hit = 0;
  ASSERT_EQ(RunStandardAlert(alert, nullptr, &hit), noErr);
  EXPECT_EQ(hit, kAlertStdAlertOtherButton);
  EXPECT_EQ(buttons, (QStringList{"Yes", "Cancel", "No"}));
  EXPECT_EQ(GetModalHistory().back().description, "Save changes?");
  // The test created these four strings and so owns a reference to each. They are released once
  // the alert no longer needs them.
  for (CFStringRef text : {yes, no, cancel, message}) {
    CFRelease(text);
  }
}
