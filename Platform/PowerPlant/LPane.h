// A rectangular area of a window that draws itself and takes clicks.
//
// Coordinates: port coordinates are those of the window's port with its origin at the content's top left.
// Each view has an image (its scrollable content) whose top left lies somewhere in port coordinates; a pane's
// frame is given in its super view's image and kept in port coordinates. Local coordinates are the 16-bit
// coordinates of drawing: a view focused for drawing sets the port origin so that local coordinates are its
// image coordinates; a plain pane draws in its super view's local coordinates.
//
// Visibility, activity and enabling are each on, off or latent: latent means the pane itself is on but a
// super view is off. ShowSelf, ActivateSelf, EnableSelf (and their opposites) run whenever the effective
// state changes, so that panes backed by widgets can follow.
#pragma once

#include <string>

#include "Platform/PowerPlant/LAttachable.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/QuickDrawPort.h"
#include "Platform/WindowLayer/Windows.h"

class LStream;
class LView;

class LPane : public virtual LAttachable {
 public:
  static constexpr ClassIDT class_ID = FourCC("pane");

  LPane();
  explicit LPane(const SPaneInfo& paneInfo);
  // Pane ID (4), width and height (2 + 2), visible and enabled (1 + 1), the four bindings left, top,
  // right, bottom (1 each), left and top in the super view's image (4 + 4), user constant (4), super view
  // (4: -1 the default view, 0 none, else the pane ID of a view made before it).
  explicit LPane(LStream* stream);
  // Leaves its super view; refreshes nothing.
  ~LPane() override;

  virtual ClassIDT GetClassID() const { return class_ID; }

  PaneIDT GetPaneID() const { return mPaneID; }
  void SetPaneID(PaneIDT paneID) { mPaneID = paneID; }
  SInt32 GetUserCon() const { return mUserCon; }
  void SetUserCon(SInt32 userCon) { mUserCon = userCon; }

  // The pane itself when the ID is its own; views also search their sub-panes.
  virtual LPane* FindPaneByID(PaneIDT paneID);

  // Value and descriptor: nothing for a plain pane (0, empty).
  virtual SInt32 GetValue() const;
  virtual void SetValue(SInt32 value);
  // The descriptor into outDescriptor (room for 256 bytes); returns outDescriptor.
  virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
  virtual void SetDescriptor(ConstStringPtr descriptor);

  // ---- Frame ----

  void GetFrameSize(SDimension16& outSize) const { outSize = mFrameSize; }
  // The frame's top left in port coordinates.
  void GetFrameLocation(SPoint32& outLocation) const { outLocation = mFrameLocation; }
  // The frame in local (port) coordinates; false when it does not fit into 16-bit local coordinates.
  virtual Boolean CalcLocalFrameRect(Rect& outRect) const;
  virtual Boolean CalcPortFrameRect(Rect& outRect) const;
  // The part of the frame that its super views do not cut off, in port coordinates; false when none.
  virtual Boolean CalcPortExposedRect(Rect& outRect, bool okIfHidden = false) const;

  virtual void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh);
  void ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh);
  virtual void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh);
  // Places the frame's top left at a point of the super view's frame / image.
  void PlaceInSuperFrameAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh);
  void PlaceInSuperImageAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh);
  void SetFrameBinding(const SBooleanRect& binding) { mFrameBinding = binding; }
  void GetFrameBinding(SBooleanRect& outBinding) const { outBinding = mFrameBinding; }

  // The super view resized its frame / scrolled its image (the frame moves with the image).
  virtual void AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
  virtual void AdaptToSuperScroll(SInt32 horizScroll, SInt32 vertScroll);

  // ---- Hierarchy ----

  LView* GetSuperView() const { return mSuperView; }
  // Moves the pane into a new super view (null: none); with orient the frame keeps its image location in
  // the new super view, else its port location.
  virtual void PutInside(LView* view, Boolean orient = true);
  // The window's Mac window and port (null when the pane is in no window).
  virtual WindowRef GetMacWindow() const;
  CGrafPtr GetMacPort() const;

  // The view that panes made from a resource go into when their stream names the default view.
  static LView* GetDefaultView();
  static void SetDefaultView(LView* view);

  // Called once after the pane and the panes it holds have been made from a resource.
  virtual void FinishCreate();

  // ---- Visibility, activity, enabling ----

  virtual void Show();
  virtual void Hide();
  Boolean IsVisible() const { return mVisible == triState_On; }
  ETriState GetVisibleState() const { return mVisible; }
  virtual void Activate();
  virtual void Deactivate();
  Boolean IsActive() const { return mActive == triState_On; }
  ETriState GetActiveState() const { return mActive; }
  virtual void Enable();
  virtual void Disable();
  Boolean IsEnabled() const { return mEnabled == triState_On; }
  ETriState GetEnabledState() const { return mEnabled; }
  void SetEnabled(Boolean enabled) { enabled ? Enable() : Disable(); }
  void SetVisible(Boolean visible) { visible ? Show() : Hide(); }

  // The super view's state changed.
  virtual void SuperShow();
  virtual void SuperHide();
  virtual void SuperActivate();
  virtual void SuperDeactivate();
  virtual void SuperEnable();
  virtual void SuperDisable();

  // ---- Drawing ----

  // Draws when visible and its frame meets the region (port coordinates; null: everywhere).
  virtual void Draw(RgnHandle superDrawRgn);
  // Focuses the port for drawing this pane (its super view's coordinates and clip); false when it cannot.
  virtual Boolean FocusDraw(LPane* subPane = nullptr);
  // Focuses when any part is exposed (or always with alwaysFocus); true when exposed.
  virtual Boolean FocusExposed(Boolean alwaysFocus = false);
  // Marks the exposed frame for redrawing / not for redrawing.
  virtual void Refresh();
  virtual void DontRefresh(Boolean overrideVisible = false);
  // A rectangle in port coordinates.
  virtual void RefreshRect(const Rect& portRect);
  void DontRefreshRect(const Rect& portRect);
  // Redraws the window's update region now.
  virtual void UpdatePort();
  // The colours the pane draws with: the super view's (black on white at the top).
  virtual void GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const;
  virtual void ApplyForeAndBackColors() const;

  // ---- Clicks, cursor, wheel ----

  // Port coordinates.
  virtual Boolean PointIsInFrame(SInt32 horizPort, SInt32 vertPort) const;
  virtual Boolean IsHitBy(SInt32 horizPort, SInt32 vertPort);
  // The sub-pane that takes a click at the point: null for a plain pane.
  virtual LPane* FindSubPaneHitBy(SInt32 horizPort, SInt32 vertPort) const;
  virtual LPane* FindDeepSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const;

  // A click in the frame: executes the click attachments, then ClickSelf when enabled.
  virtual void Click(SMouseDownEvent& mouseDown);
  // Clicks at the same pane within the double-click time count up from 1.
  static UInt16 GetClickCount();
  static LPane* GetLastPaneClicked();
  static void ResetClickCount();

  virtual void AdjustMouse(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn);
  // A wheel turn over the pane (the deepest pane first, then its super views); true when handled.
  virtual Boolean MouseWheelMoved(EventRef event, EventMouseWheelAxis axis, SInt32 delta);

  // ---- Coordinates ----

  // Between port and local coordinates of the pane's drawing (its super view's for a plain pane).
  virtual void PortToLocalPoint(Point& ioPoint) const;
  virtual void LocalToPortPoint(Point& ioPoint) const;
  // Between global coordinates and those of the pane's window port.
  void GlobalToPortPoint(Point& ioPoint) const;
  void PortToGlobalPoint(Point& ioPoint) const;

 protected:
  virtual void FinishCreateSelf();
  virtual void DrawSelf();
  virtual void ClickSelf(const SMouseDownEvent& mouseDown);
  virtual void AdjustMouseSelf(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn);
  virtual Boolean MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta);
  virtual void ShowSelf();
  virtual void HideSelf();
  virtual void ActivateSelf();
  virtual void DeactivateSelf();
  virtual void EnableSelf();
  virtual void DisableSelf();
  // The frame moved or changed its size in port coordinates (also by a scroll of a super view or a new super
  // view); panes backed by widgets place them again. Default: nothing.
  virtual void FrameChanged();

  // The origin the pane draws with (its super view's) and the clip of its drawing (port coordinates).
  virtual Point GetLocalOrigin() const;

  PaneIDT mPaneID = 0;
  SDimension16 mFrameSize;
  SPoint32 mFrameLocation;
  SInt32 mUserCon = 0;
  LView* mSuperView = nullptr;
  SBooleanRect mFrameBinding;
  ETriState mVisible = triState_Off;
  ETriState mActive = triState_Off;
  ETriState mEnabled = triState_Off;
  Boolean mRefreshAllWhenResized = true;

 private:
  void InitPane(const SPaneInfo& paneInfo);
};
