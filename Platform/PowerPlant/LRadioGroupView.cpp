/*
 * Keeps a flat list of radio buttons and listens to each of them. FinishCreateSelf fills the list
 * from the sub-panes, AddRadio and RemoveRadio change it one at a time, and ListenToMessage reacts
 * to clicks and drops radios that die. The list does not own its radios, and the current one is
 * found by looking for a nonzero value.
 */
#include "Platform/PowerPlant/LRadioGroupView.h"

#include <algorithm>

#include "Platform/PowerPlant/LRadioButton.h"

namespace {

void CollectRadios(const LView& view, std::vector<LControl*>& radios) {
  const TArray<LPane*>& subPanes = view.GetSubPanes();
  // TArray indexes start at 1, so the last valid index equals the count.
  for (ArrayIndexT index = 1; index <= subPanes.GetCount(); ++index) {
    LPane* pane = subPanes[index];
    if (auto* radio = dynamic_cast<LRadioButton*>(pane)) {
      radios.push_back(radio);
    } else if (auto* subView = dynamic_cast<LView*>(pane)) {
      CollectRadios(*subView, radios);
    }
  }
}

}  // namespace

LRadioGroupView::LRadioGroupView() = default;

LRadioGroupView::LRadioGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}

LRadioGroupView::LRadioGroupView(LStream* stream) : LView(stream) {}

LRadioGroupView::~LRadioGroupView() {
  // A radio that outlives the group would otherwise go on messaging a destroyed listener.
  for (LControl* radio : mRadios) {
    radio->RemoveListener(this);
  }
}

void LRadioGroupView::FinishCreateSelf() {
  LView::FinishCreateSelf();
  std::vector<LControl*> radios;
  CollectRadios(*this, radios);
  for (LControl* radio : radios) {
    AddRadio(radio);
  }
}

void LRadioGroupView::AddRadio(LControl* radio) {
  // A second entry for the same radio would survive RemoveRadio, which erases just one.
  if (radio == nullptr || std::find(mRadios.begin(), mRadios.end(), radio) != mRadios.end()) {
    return;
  }
  mRadios.push_back(radio);
  radio->AddListener(this);
  // The newcomer wins: if A is on and B is added already on, A is turned off.
  if (radio->GetValue() != 0) {
    for (LControl* other : mRadios) {
      if (other != radio && other->GetValue() != 0) {
        other->SetValue(0);
      }
    }
  }
}

void LRadioGroupView::RemoveRadio(LControl* radio) {
  const auto found = std::find(mRadios.begin(), mRadios.end(), radio);
  if (found != mRadios.end()) {
    mRadios.erase(found);
    radio->RemoveListener(this);
  }
}

PaneIDT LRadioGroupView::GetCurrentRadioID() const {
  for (const LControl* radio : mRadios) {
    if (radio->GetValue() != 0) {
      return radio->GetPaneID();
    }
  }
  return PaneIDT_Undefined;
}

void LRadioGroupView::SetCurrentRadioID(PaneIDT radioID) {
  // Off first, so that listeners of the value messages never see two radios on.
  for (LControl* radio : mRadios) {
    if (radio->GetPaneID() != radioID) {
      radio->SetValue(0);
    }
  }
  for (LControl* radio : mRadios) {
    if (radio->GetPaneID() == radioID) {
      radio->SetValue(1);
      break;
    }
  }
}

void LRadioGroupView::ListenToMessage(MessageT message, void* ioParam) {
  if (message == msg_ControlClicked) {
    auto* clicked = static_cast<LControl*>(ioParam);
    // A click from a control outside the list must not change the group.
    if (std::find(mRadios.begin(), mRadios.end(), clicked) == mRadios.end()) {
      return;
    }
    for (LControl* radio : mRadios) {
      if (radio != clicked) {
        radio->SetValue(0);
      }
    }
    clicked->SetValue(1);
  } else if (message == msg_BroadcasterDied) {
    // The comparison is made on LBroadcaster pointers because the message carries that base, whose
    // address can differ from that of the LControl.
    auto* dead = static_cast<LBroadcaster*>(ioParam);
    mRadios.erase(std::remove_if(mRadios.begin(), mRadios.end(),
                                 [dead](LControl* radio) { return static_cast<LBroadcaster*>(radio) == dead; }),
                  mRadios.end());
  }
}
