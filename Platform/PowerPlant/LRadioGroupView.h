// A view whose radio buttons (the LRadioButton panes inside it, at any depth) keep exactly one of them on:
// a click on one turns the others off. The current radio is the one that is on; its ID is its pane ID.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LView.h"

class LControl;

class LRadioGroupView : public LView, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("rgpv");

  LRadioGroupView();
  LRadioGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // The data of LView; nothing of its own.
  explicit LRadioGroupView(LStream* stream);
  ~LRadioGroupView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // Joins the group (the group listens to it); a radio that is on turns the current one off.
  virtual void AddRadio(LControl* radio);
  virtual void RemoveRadio(LControl* radio);
  const std::vector<LControl*>& GetRadios() const { return mRadios; }

  // PaneIDT_Undefined when none is on.
  virtual PaneIDT GetCurrentRadioID() const;
  // Turns the radio of that ID on and the others off; an ID of no radio of the group turns all off.
  virtual void SetCurrentRadioID(PaneIDT radioID);

  // msg_ControlClicked from a radio: it becomes the current one.
  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  // Takes every radio button inside it.
  void FinishCreateSelf() override;

  std::vector<LControl*> mRadios;
  LControl* mCurrentRadio = nullptr;
};
