// A popup button: a click shows its menu, and the item chosen becomes the value (from 1), broadcast with
// the value message when it changed. The minimum is 1 and the maximum the menu's number of items, whenever
// the menu changes through the button.
#pragma once

#include "Platform/PowerPlant/LControlPane.h"
#include "Platform/WindowLayer/Menus.h"

class LPopupButton : public LControlPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("popb");

  LPopupButton(const SPaneInfo& paneInfo, MessageT valueMessage, ResIDT menuID = 0, SInt16 labelWidth = 0,
               ConstStringPtr label = nullptr, ResIDT textTraitsID = 0);
  // The data of LControl, then text traits (2), menu ID (2: 0 an empty menu), label width (2) and label
  // (length-prefixed).
  explicit LPopupButton(LStream* stream);
  // Disposes of the menu it owns.
  ~LPopupButton() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // The menu (never null: an empty one when none was given).
  MenuRef GetMacMenuH() const { return mMenu; }
  // Takes the menu; with owns the button disposes of it (and of the one it held). A null menu becomes an
  // empty one. The value keeps its item number, pulled into the new range.
  virtual void SetMacMenuH(MenuRef menu, Boolean owns = true);

  // Items: the menu changes and the button follows.
  virtual void DeleteAllMenuItems();
  // One item whose text is taken as it is (no metacharacters).
  virtual void AppendMenu(ConstStringPtr itemText);
  virtual void InsertMenuItem(ConstStringPtr itemText, SInt16 afterItem);
  virtual void DeleteMenuItem(SInt16 item);
  // The installed fonts as items (the menu of the resource type 'FONT').
  virtual void AppendResMenu(ResType resType);
  SInt16 GetMenuItemCount() const;
  StringPtr GetMenuItemText(SInt16 item, Str255 outText) const;
  virtual void SetMenuItemText(SInt16 item, ConstStringPtr text);
  // The menu changed behind the button's back: the range and the shown items follow.
  virtual void MenuChanged();

  SInt16 GetCurrentMenuItem() const { return SInt16(GetValue()); }
  void SetCurrentMenuItem(SInt16 item) { SetValue(item); }

  SInt16 GetLabelWidth() const { return mLabelWidth; }

  // The value was taken from the menu when it was chosen.
  void HotSpotResult(SInt16 hotSpot) override;

 protected:
  HIViewRef MakeControl(WindowRef window, const Rect& bounds) override;
  void ControlMade(HIViewRef control) override;

  MenuRef mMenu = nullptr;
  Boolean mOwnsMenu = true;
  SInt16 mLabelWidth = 0;

 private:
  void InitMenu(ResIDT menuID);
};
