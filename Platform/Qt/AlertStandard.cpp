// The standard alert: a modal alert window with icon, message, explanation and up to three buttons.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cstdint>

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Qt/DialogInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/ModalScript.h"

// These are markers, not strings: all three have the same address with every bit set and must not
// be dereferenced. Which wording is meant follows from the parameter the marker stands in.
const ConstStringPtr kAlertDefaultOKText = reinterpret_cast<ConstStringPtr>(~std::uintptr_t(0));
const ConstStringPtr kAlertDefaultCancelText = reinterpret_cast<ConstStringPtr>(~std::uintptr_t(0));
const ConstStringPtr kAlertDefaultOtherText = reinterpret_cast<ConstStringPtr>(~std::uintptr_t(0));

namespace QtDialogs {

// The item is the number reported to the caller when this button answers the alert.
struct SAlertButton {
  QString text;
  DialogItemIndex item = 0;
};

// The common form of an alert: each way of asking for one converts its texts and parameters into
// this, and RunAlert shows it. A cancel button of 0 means there is none.
struct SAlertContent {
  AlertType type = kAlertNoteAlert;
  bool movable = true;
  QString message;
  QString explanation;
  std::vector<SAlertButton> buttons;  // default, cancel, other: those that exist
  DialogItemIndex defaultButton = kAlertStdAlertOKButton;
  DialogItemIndex cancelButton = 0;
  ModalFilterUPP filter = nullptr;
};

}  // namespace QtDialogs

namespace {

using QtDialogs::SAlertButton;
using QtDialogs::SAlertContent;

constexpr int kWidth = 440;
constexpr int kMargin = 20;
constexpr int kIconSize = 48;
// The texts start at 20 + 48 + 20 = 88, which leaves 440 - 88 - 20 = 332 for their width.
constexpr int kTextLeft = kMargin + kIconSize + 20;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 12;

QString DefaultOtherText() {
  return QtDialogs::JapaneseTexts() ? QString::fromUtf8("保存しない") : QStringLiteral("Don't Save");
}

// Takes a plain address so that Pascal strings and CFStringRefs can both be tested. One comparison
// is enough, as the three markers are equal.
bool IsSystemText(const void* text) { return text == static_cast<const void*>(kAlertDefaultOKText); }

// Copies the UTF-16 units into a QString; a null reference gives an empty text. Callers whose
// value may be a marker test it with IsSystemText first, since a marker is no CFString.
QString CFText(CFStringRef text) {
  if (text == nullptr) {
    return {};
  }
  const CFIndex length = CFStringGetLength(text);
  std::u16string units(std::size_t(length), u'\0');
  if (length > 0) {
    CFStringGetCharacters(text, CFRangeMake(0, length), reinterpret_cast<UniChar*>(units.data()));
  }
  return QString::fromStdU16String(units);
}

void AddButton(SAlertContent& spec, QString text, DialogItemIndex item) {
  spec.buttons.push_back(SAlertButton{std::move(text), item});
}

bool HasButton(const SAlertContent& spec, DialogItemIndex item) {
  for (const SAlertButton& button : spec.buttons) {
    if (button.item == item) {
      return true;
    }
  }
  return false;
}

// The default button exists in every alert, so that it can always be answered.
void EnsureDefaultButton(SAlertContent& spec) {
  // The OK button is added first, because it is what the default button falls back to below.
  if (!HasButton(spec, kAlertStdAlertOKButton)) {
    spec.buttons.insert(spec.buttons.begin(),
                        SAlertButton{QString::fromStdString(GetStandardOKText()), kAlertStdAlertOKButton});
  }
  if (!HasButton(spec, spec.defaultButton)) {
    spec.defaultButton = kAlertStdAlertOKButton;
  }
  // A cancel button that is not in the alert is set to 0, so Escape cannot report an item the user
  // never saw.
  if (spec.cancelButton != 0 && !HasButton(spec, spec.cancelButton)) {
    spec.cancelButton = 0;
  }
}

QStyle::StandardPixmap IconOf(AlertType type) {
  switch (type) {
    case kAlertStopAlert: return QStyle::SP_MessageBoxCritical;
    case kAlertCautionAlert: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

// The height of 10000 only leaves room for wrapping; the result is the height the text needs at
// this width. An empty text takes no room at all.
int TextHeight(const QFont& font, const QString& text, int width) {
  if (text.isEmpty()) {
    return 0;
  }
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QFont& font, const QRect& frame) {
  auto* label = new QLabel(parent);
  // Left to itself, QLabel guesses the format, and a message containing tags would be shown as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(font);
  label->setText(text);
  label->setGeometry(frame);
  label->show();
  return label;
}

// The state shared by the key handler, the button clicks and the modal loop. A hit of 0 means not
// answered yet; setting another value ends the loop.
struct SRunningAlert {
  const SAlertContent* spec = nullptr;
  DialogItemIndex hit = 0;
};

// Return and Enter press the default button, Escape and Command-period the cancel button.
OSStatus HandleAlertKey(EventHandlerCallRef /*callRef*/, EventRef event, void* userData) {
  auto& running = *static_cast<SRunningAlert*>(userData);
  const SAlertContent& spec = *running.spec;
  // Both values start at 0, so an event without these parameters matches no key below.
  UInt8 charCode = 0;
  UInt32 modifiers = 0;
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof charCode, nullptr, &charCode);
  GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
  // The caller's filter sees the key first. When it returns true the key is used up, even if its
  // item is not a button of the alert; the alert then stays open.
  if (spec.filter != nullptr) {
    EventRecord record;
    DialogItemIndex item = 0;
    if (ConvertEventRefToEventRecord(event, &record) && spec.filter(nullptr, &record, &item)) {
      if (HasButton(spec, item)) {
        running.hit = item;
      }
      return noErr;
    }
  }
  if (charCode == 13 || charCode == 3) {
    running.hit = spec.defaultButton;
    return noErr;
  }
  if (spec.cancelButton != 0 && (charCode == 27 || (charCode == '.' && (modifiers & cmdKey) != 0))) {
    running.hit = spec.cancelButton;
    return noErr;
  }
  // Other keys are left to the handlers that come after this one.
  return eventNotHandledErr;
}

// The answer for a scripted alert. Cancelling picks the default button when there is no cancel
// button, and so does an item the alert does not have, so the result is one of its buttons.
DialogItemIndex ScriptedHit(const SModalResponse& response, const SAlertContent& spec) {
  if (response.cancel) {
    return spec.cancelButton != 0 ? spec.cancelButton : spec.defaultButton;
  }
  return HasButton(spec, DialogItemIndex(response.item)) ? DialogItemIndex(response.item) : spec.defaultButton;
}

// Lays the alert out in a new window: icon, texts, then the buttons from the right (default, cancel) and
// the other button at the left.
WindowRef MakeAlertWindow(const SAlertContent& spec, SRunningAlert& running) {
  const QFont messageFont = QtToolbox::FontFor(0, 13, bold);
  const QFont explanationFont = QtToolbox::FontFor(0, 11, normal);
  const QFont buttonFont = QtToolbox::FontFor(0, 13, normal);
  const int textWidth = kWidth - kTextLeft - kMargin;
  const int messageHeight = TextHeight(messageFont, spec.message, textWidth);
  const int explanationTop = kMargin + messageHeight + (spec.explanation.isEmpty() ? 0 : 8);
  const int explanationHeight = TextHeight(explanationFont, spec.explanation, textWidth);
  // The buttons go below the icon or the texts, whichever ends lower. With a message 16 high and
  // an explanation 28 high, the explanation starts at 20 + 16 + 8 = 44 and ends at 72, below the
  // icon's 68; the buttons start at 92 and the window is 92 + 24 + 20 = 136 high.
  const int buttonsTop = std::max(kMargin + kIconSize, explanationTop + explanationHeight) + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin;

  Rect bounds{0, 0, SInt16(height), SInt16(kWidth)};
  WindowRef window = nullptr;
  if (CreateNewWindow(spec.movable ? kMovableAlertWindowClass : kAlertWindowClass, kWindowNoAttributes, &bounds,
                      &window) != noErr) {
    return nullptr;
  }
  QWidget* content = GetQtContentWidget(window);
  // A plain alert has no icon, but its texts keep their place.
  if (spec.type != kAlertPlainAlert) {
    auto* icon = new QLabel(content);
    icon->setPixmap(QApplication::style()->standardIcon(IconOf(spec.type)).pixmap(kIconSize, kIconSize));
    icon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    icon->show();
  }
  AddLabel(content, spec.message, messageFont, QRect(kTextLeft, kMargin, textWidth, messageHeight));
  if (!spec.explanation.isEmpty()) {
    AddLabel(content, spec.explanation, explanationFont,
             QRect(kTextLeft, explanationTop, textWidth, explanationHeight));
  }
  int right = kWidth - kMargin;
  const QFontMetrics metrics(buttonFont);
  // The outer loop sets the order on screen, whatever the order in spec.buttons, where
  // EnsureDefaultButton may have inserted OK.
  for (const DialogItemIndex item : {kAlertStdAlertOKButton, kAlertStdAlertCancelButton, kAlertStdAlertOtherButton}) {
    for (const SAlertButton& button : spec.buttons) {
      if (button.item != item) {
        continue;
      }
      auto* widget = new QPushButton(button.text, content);
      widget->setFont(buttonFont);
      // Without focus a button does not take the keys, which are meant for the window's key
      // handler.
      widget->setFocusPolicy(Qt::NoFocus);
      widget->setDefault(item == spec.defaultButton);
      // A button is its text plus 28 wide, but at least 80. An OK button of 80 runs from 340 to
      // 420, and the cancel button then ends at 340 - 12 = 328.
      const int width = std::max(80, metrics.horizontalAdvance(button.text) + 28);
      const int left = item == kAlertStdAlertOtherButton ? kTextLeft : right - width;
      widget->setGeometry(left, buttonsTop, width, kButtonHeight);
      widget->show();
      if (item != kAlertStdAlertOtherButton) {
        right = left - kButtonGap;
      }
      // The click holds a reference to running, which therefore has to outlive the window; item is
      // copied because it changes with the loop.
      QObject::connect(widget, &QPushButton::clicked, [&running, item] { running.hit = item; });
    }
  }
  return window;
}

// Shows the alert, waits for an answer and takes the window down again. The content must stay
// alive for the whole call, since running only points to it. When no window can be made,
// outItemHit is left as it was.
OSErr RunAlert(const SAlertContent& spec, DialogItemIndex* outItemHit) {
  SRunningAlert running;
  running.spec = &spec;
  WindowRef window = MakeAlertWindow(spec, running);
  if (window == nullptr) {
    return memFullErr;
  }
  // Key repeats are handled like first presses, so a key held down reaches the filter and the
  // buttons too.
  const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyRepeat}};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), HandleAlertKey, 2, keys, &running, &handler);
  RepositionWindow(window, nullptr, kWindowAlertPositionOnMainScreen);
  ShowWindow(window);
  SelectWindow(window);

  // A scripted response, asked for with the message text, takes the place of the user. The window
  // is still shown and events are pumped once, so that whileShown finds a real alert; the scripted
  // answer then replaces any hit made meanwhile.
  if (std::optional<SModalResponse> response = TakeModalResponse(EModalLoop::Alert, spec.message.toStdString())) {
    // App-modal while it is up, as for the user.
    const QtDialogs::StAppModalState modal(window);
    QtDialogs::PumpOnce();
    if (response->whileShown) {
      response->whileShown(window);
    }
    running.hit = ScriptedHit(*response, spec);
  } else if (!QtDialogs::RunModal(window, [&running] { return running.hit != 0; })) {
    // When RunModal returns false the alert counts as cancelled, or as answered with the default
    // button if it cannot be cancelled.
    running.hit = spec.cancelButton != 0 ? spec.cancelButton : spec.defaultButton;
  }
  // The handler and the window go before running does, because both the key handler and the clicks
  // refer to it.
  RemoveEventHandler(handler);
  DisposeWindow(window);
  *outItemHit = running.hit;
  return noErr;
}

}  // namespace

std::string GetStandardOKText() { return "OK"; }

std::string GetStandardCancelText() { return QtDialogs::JapaneseTexts() ? "キャンセル" : "Cancel"; }

OSErr StandardAlert(AlertType inAlertType, ConstStr255Param inError, ConstStr255Param inExplanation,
                    const AlertStdAlertParamRec* inAlertParam, SInt16* outItemHit) {
  if (outItemHit == nullptr || inError == nullptr) {
    return paramErr;
  }
  QtToolbox::Ensure();
  SAlertContent spec;
  spec.type = inAlertType;
  spec.message = QtDialogs::SystemText(inError);
  spec.explanation = QtDialogs::SystemText(inExplanation);
  // Without parameters the alert is movable, has no filter and gets its single OK button from
  // EnsureDefaultButton.
  if (inAlertParam != nullptr) {
    spec.movable = inAlertParam->movable;
    spec.filter = inAlertParam->filterProc;
    // The marker is tested before the text is converted, as converting would read from its
    // address.
    const auto text = [](ConstStringPtr given, const std::string& system) {
      return IsSystemText(given) ? QString::fromStdString(system) : QtDialogs::SystemText(given);
    };
    // A null text means the alert has no such button; this holds for all three.
    if (inAlertParam->defaultText != nullptr) {
      AddButton(spec, text(inAlertParam->defaultText, GetStandardOKText()), kAlertStdAlertOKButton);
    }
    if (inAlertParam->cancelText != nullptr) {
      AddButton(spec, text(inAlertParam->cancelText, GetStandardCancelText()), kAlertStdAlertCancelButton);
    }
    if (inAlertParam->otherText != nullptr) {
      AddButton(
          spec,
          IsSystemText(inAlertParam->otherText) ? DefaultOtherText() : QtDialogs::SystemText(inAlertParam->otherText),
          kAlertStdAlertOtherButton);
    }
    // These numbers may name buttons that were not added; EnsureDefaultButton corrects them.
    spec.defaultButton = inAlertParam->defaultButton;
    spec.cancelButton = inAlertParam->cancelButton;
  }
  EnsureDefaultButton(spec);
  return RunAlert(spec, outItemHit);
}

// The texts are taken as they are: the system text markers are not recognised here, so each button
// text must be null or real UTF-8. No filter is set either.
OSErr StandardAlertUTF8(AlertType inAlertType, const std::string& error, const std::string& explanation,
                        const AlertStdUTF8AlertParamRec* inAlertParam, SInt16* outItemHit) {
  if (outItemHit == nullptr) {
    return paramErr;
  }
  QtToolbox::Ensure();
  SAlertContent spec;
  spec.type = inAlertType;
  spec.message = QString::fromStdString(error);
  spec.explanation = QString::fromStdString(explanation);
  if (inAlertParam != nullptr) {
    spec.movable = inAlertParam->movable;
    if (inAlertParam->defaultText != nullptr) {
      AddButton(spec, QString::fromUtf8(inAlertParam->defaultText), kAlertStdAlertOKButton);
    }
    if (inAlertParam->cancelText != nullptr) {
      AddButton(spec, QString::fromUtf8(inAlertParam->cancelText), kAlertStdAlertCancelButton);
    }
    if (inAlertParam->otherText != nullptr) {
      AddButton(spec, QString::fromUtf8(inAlertParam->otherText), kAlertStdAlertOtherButton);
    }
    spec.defaultButton = inAlertParam->defaultButton;
    spec.cancelButton = inAlertParam->cancelButton;
  }
  EnsureDefaultButton(spec);
  return RunAlert(spec, outItemHit);
}

OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamRec* param, UInt32 version) {
  if (param == nullptr || version != kStdCFStringAlertVersionOne) {
    return paramErr;
  }
  *param = AlertStdCFStringAlertParamRec{};
  param->version = version;
  param->movable = true;
  // The marker is only carried in a CFStringRef; CreateStandardAlert replaces it by the system's
  // OK text before anything reads it as a string.
  param->defaultText = reinterpret_cast<CFStringRef>(kAlertDefaultOKText);
  param->position = kWindowAlertPositionMainScreen;
  return noErr;
}

// Only prepares the alert: the texts are converted now and kept with a new dialog, and no alert
// window is made before RunStandardAlert. The caller's strings are not needed after this returns.
OSStatus CreateStandardAlert(AlertType alertType, CFStringRef error, CFStringRef explanation,
                             const AlertStdCFStringAlertParamRec* param, DialogRef* outAlert) {
  if (outAlert == nullptr || error == nullptr) {
    return paramErr;
  }
  AlertStdCFStringAlertParamRec defaults;
  GetStandardAlertDefaultParams(&defaults, kStdCFStringAlertVersionOne);
  // Null parameters mean the default ones: movable, with the system's OK button.
  const AlertStdCFStringAlertParamRec& given = param != nullptr ? *param : defaults;
  auto spec = std::make_shared<SAlertContent>();
  spec->type = alertType;
  spec->movable = given.movable;
  spec->message = CFText(error);
  spec->explanation = CFText(explanation);
  const auto text = [](CFStringRef value, const QString& system) {
    return IsSystemText(value) ? system : CFText(value);
  };
  if (given.defaultText != nullptr) {
    AddButton(*spec, text(given.defaultText, QString::fromStdString(GetStandardOKText())), kAlertStdAlertOKButton);
  }
  if (given.cancelText != nullptr) {
    AddButton(*spec, text(given.cancelText, QString::fromStdString(GetStandardCancelText())),
              kAlertStdAlertCancelButton);
  }
  if (given.otherText != nullptr) {
    AddButton(*spec, text(given.otherText, DefaultOtherText()), kAlertStdAlertOtherButton);
  }
  spec->defaultButton = given.defaultButton;
  spec->cancelButton = given.cancelButton;
  EnsureDefaultButton(*spec);
  DialogRef alert = QtDialogs::NewDialog(nullptr, 0);
  alert->alert = std::move(spec);
  *outAlert = alert;
  return noErr;
}

// Runs an alert made by CreateStandardAlert, once: the dialog is disposed of before the alert
// appears, so the caller must not use the reference again. When paramErr is returned the dialog is
// left alone.
OSStatus RunStandardAlert(DialogRef inAlert, ModalFilterUPP filterProc, DialogItemIndex* outItemHit) {
  if (!QtDialogs::IsLiveDialog(inAlert) || !inAlert->alert || outItemHit == nullptr) {
    return paramErr;
  }
  QtToolbox::Ensure();
  // This copy of the shared pointer keeps the content alive after the dialog that held it is gone.
  const std::shared_ptr<SAlertContent> spec = inAlert->alert;
  spec->filter = filterProc;
  QtDialogs::DisposeDialog(inAlert);
  return RunAlert(*spec, outItemHit);
}
