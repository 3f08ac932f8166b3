// A window of the Window Manager as a view (its content) and a commander. The window object is kept with
// its Mac window (SetWindowObject), so that events for the Mac window find it.
//
// The window handles the Window Manager's events of its Mac window: drawing the content (its panes draw
// through QuickDraw into the window's port), clicks in the content (to the pane hit), wheel turns (to the
// deepest pane under the mouse, then up its super views), activation (the window's commanders get the
// target back), closing (AttemptClose) and bounds changes (the frame follows the content).
#pragma once

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LView.h"

class LWindow : public LView, public LCommander {
 public:
  static constexpr ClassIDT class_ID = FourCC("wind");

  // The kinds of the view resources.
  enum EKind : SInt16 {
    kind_Document = 0,
    kind_MovableModal = 1,
    kind_Modal = 2,
    kind_Floating = 3,
    kind_Plain = 4,
  };
  // Where the window goes when it is made.
  enum EPosition : SInt16 {
    position_Stored = 0,
    position_CenterMainScreen = 1,
    position_AlertMainScreen = 2,
    position_CenterFrontWindow = 3,
    position_Stagger = 4,
  };

  LWindow();
  // A window of the kind with the content bounds (global), attributes and title, in superCommander's chain.
  LWindow(EKind kind, const Rect& globalContent, UInt32 attributes, ConstStringPtr title, LCommander* superCommander);
  // The pane data (pane ID, content size, visible, enabled, bindings, content left and top in global
  // coordinates, user constant, super view), the view data (the content's image), then kind (2),
  // attributes (4), position (2), minimum and maximum content width and height (2 each; -1: the screen),
  // title (length-prefixed). It joins the default commander; a visible one shows when FinishCreate ends.
  explicit LWindow(LStream* stream);
  // Disposes of the Mac window after its panes.
  ~LWindow() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // The window of the view resource ppobID in superCommander's chain (null: the default commander); it is
  // finished, and shown when the resource says it is visible. Throws when the resource is missing or bad.
  static LWindow* CreateWindow(ResIDT ppobID, LCommander* superCommander);
  // The window object of a Mac window; null when it has none.
  static LWindow* FetchWindowObject(WindowRef macWindow);

  void FinishCreate() override;
  WindowRef GetMacWindow() const override { return mMacWindowP; }
  EKind GetKind() const { return mKind; }
  Boolean HasAttribute(UInt32 attribute) const { return (mAttributes & attribute) != 0; }
  void SetAttribute(UInt32 attribute) { mAttributes |= attribute; }
  void ClearAttribute(UInt32 attribute) { mAttributes &= ~attribute; }

  // ---- Bounds ----

  // The content in global coordinates.
  Boolean GetGlobalBounds(Rect& outBounds) const;
  // Sets the content's global bounds (limited to the minimum and maximum size) and resizes the frame.
  virtual void DoSetBounds(const Rect& globalContent);
  virtual void DoSetPosition(Point topLeft);
  void SetMinMaxSize(const Rect& minMax);  // left, top: minimum width, height; right, bottom: maximum
  void GetMinMaxSize(Rect& outMinMax) const { outMinMax = mMinMaxSize; }
  void MoveWindowTo(SInt16 left, SInt16 top) { DoSetPosition(Point{top, left}); }

  // ---- Showing, selecting, closing ----

  // Brings the window to the front and activates it.
  virtual void Select();
  void Show() override;
  void Hide() override;
  void Activate() override;
  void Deactivate() override;
  // Closes when allowed (the default: always); documents ask to save first.
  virtual void AttemptClose();
  virtual void DoClose();

  // The title.
  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  void SetDescriptor(ConstStringPtr descriptor) override;

  // ---- Events ----

  // A click in one of the window's parts (inContent: to the pane hit).
  virtual void HandleClick(const EventRecord& mouseEvent, SInt16 part);
  virtual void ClickInContent(const EventRecord& mouseEvent);
  // The key goes to the window's target chain.
  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  void CalcRevealedRect() override;

  // ---- Drawing ----

  // Draws the content's update region now.
  void UpdatePort() override;
  void Refresh() override;
  // Rectangles in port coordinates.
  void InvalPortRect(const Rect& portRect);
  void ValidPortRect(const Rect& portRect);
  void InvalPortRgn(RgnHandle portRegion);
  Boolean FocusDraw(LPane* subPane = nullptr) override;
  void GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const override;

 protected:
  void FinishCreateSelf() override;
  void DrawSelf() override;
  void PutOnDuty(LCommander* newTarget) override;
  Boolean EstablishPort() override;

  // The content bounds changed on screen (by the user or by DoSetBounds): the frame follows.
  virtual void AdaptToBoundsChange();

  WindowRef mMacWindowP = nullptr;
  EKind mKind = kind_Document;
  UInt32 mAttributes = 0;
  EPosition mPosition = position_Stored;
  Rect mMinMaxSize{0, 0, -1, -1};  // left: min width, top: min height, right: max width, bottom: max height
  Boolean mShowWhenFinished = false;

 private:
  void MakeMacWindow(const Rect& globalContent, ConstStringPtr title);
  void InstallHandlers();
  static OSStatus WindowEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
  OSStatus HandleWindowEvent(EventHandlerCallRef callRef, EventRef event);

  EventHandlerRef mHandler = nullptr;
};

// Attributes of the view resources.
enum : UInt32 {
  windAttr_CloseBox = 0x01,
  windAttr_Zoomable = 0x02,
  windAttr_Resizable = 0x04,
  windAttr_Collapsable = 0x08,
  windAttr_HideOnSuspend = 0x10,
  windAttr_Targetable = 0x20,
  windAttr_GetSelectClick = 0x40,
};
