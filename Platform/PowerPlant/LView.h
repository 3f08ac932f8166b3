// A pane that holds sub-panes and an image larger or smaller than its frame, which it scrolls.
//
// The image's top left lies at mImageLocation in port coordinates; scrolling moves it (and every sub-pane
// with it). When the view is focused for drawing, the port's origin makes local coordinates equal the
// image's, and the clip is the revealed rectangle: the frame cut by every super view's revealed rectangle.
#pragma once

#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/TArray.h"

class LView : public LPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("view");

  LView();
  LView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // The pane's data, then the image width and height (4 + 4), the scroll position h and v (4 + 4), the
  // scroll unit h and v (4 + 4) and the reconcile-overhang flag (1).
  explicit LView(LStream* stream);
  // Deletes its sub-panes.
  ~LView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // ---- Image and scrolling ----

  void GetImageSize(SDimension32& outSize) const { outSize = mImageSize; }
  // The image point at the frame's top left.
  void GetScrollPosition(SPoint32& outPosition) const;
  void GetScrollUnit(SPoint32& outUnit) const { outUnit = mScrollUnit; }
  void SetScrollUnit(const SPoint32& unit) { mScrollUnit = unit; }
  // The image's top left in port coordinates.
  void GetImageLocation(SPoint32& outLocation) const { outLocation = mImageLocation; }
  void GetPortOrigin(Point& outOrigin) const { outOrigin = mPortOrigin; }
  void GetRevealedRect(Rect& outRect) const { outRect = mRevealedRect; }
  Boolean GetReconcileOverhang() const { return mReconcileOverhang; }
  void SetReconcileOverhang(Boolean reconcile);

  virtual void ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh);
  virtual void ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh);
  // Scrolls so that the image point (h, v) lies at the frame's top left / by a distance in pixels.
  virtual void ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh);
  virtual void ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
  // The same, kept within the image (no scrolling past its edges); true when it scrolled.
  virtual Boolean ScrollPinnedImageTo(SInt32 left, SInt32 top, Boolean refresh);
  virtual Boolean ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh);
  // Moves what is drawn in the revealed rectangle and refreshes what comes into view.
  virtual void ScrollBits(SInt32 leftDelta, SInt32 topDelta);
  // Scrolls toward a local point outside the frame by one unit on each axis that needs it; true when it
  // scrolled.
  virtual Boolean AutoScrollImage(Point localPt);
  // With reconcile-overhang set, scrolls back when the frame shows space beyond the image's bottom or right.
  virtual void ReconcileFrameAndImage(Boolean refresh);
  // A sub-view scrolled or resized its image (scrollers adjust their bars).
  virtual void SubImageChanged(LView* subView);

  Boolean ImagePointIsInFrame(SInt32 horizImage, SInt32 vertImage) const;
  Boolean ImageRectIntersectsFrame(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) const;
  // Between local (16-bit) and image (32-bit) coordinates.
  void LocalToImagePoint(const Point& localPoint, SPoint32& outImagePoint) const;
  void ImageToLocalPoint(const SPoint32& imagePoint, Point& outLocalPoint) const;

  // ---- Sub-panes ----

  // In order of adding; the last one lies on top.
  const TArray<LPane*>& GetSubPanes() const { return mSubPanes; }
  TArray<LPane*>& GetSubPanes() { return mSubPanes; }
  virtual void AddSubPane(LPane* subPane);
  virtual void RemoveSubPane(LPane* subPane);
  void DeleteAllSubPanes();

  LPane* FindPaneByID(PaneIDT paneID) override;
  // The topmost visible sub-pane whose frame holds the point (port coordinates).
  LPane* FindSubPaneHitBy(SInt32 horizPort, SInt32 vertPort) const override;
  LPane* FindDeepSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const override;
  LPane* FindShallowSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const;

  // ---- Overrides ----

  void FinishCreate() override;
  void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;
  void MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) override;
  void AdaptToSuperScroll(SInt32 horizScroll, SInt32 vertScroll) override;
  void PutInside(LView* view, Boolean orient = true) override;
  void Show() override;
  void Hide() override;
  void Activate() override;
  void Deactivate() override;
  void Enable() override;
  void Disable() override;
  void SuperShow() override;
  void SuperHide() override;
  void SuperActivate() override;
  void SuperDeactivate() override;
  void SuperEnable() override;
  void SuperDisable() override;
  void Draw(RgnHandle superDrawRgn) override;
  Boolean FocusDraw(LPane* subPane = nullptr) override;
  Boolean FocusExposed(Boolean alwaysFocus = false) override;
  Boolean CalcPortExposedRect(Rect& outRect, bool okIfHidden = false) const override;
  void Click(SMouseDownEvent& mouseDown) override;
  void AdjustMouse(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn) override;
  void PortToLocalPoint(Point& ioPoint) const override;
  void LocalToPortPoint(Point& ioPoint) const override;

  // Recomputes the revealed rectangle from the super view's (and the sub-views' after it).
  virtual void CalcRevealedRect();

  // ---- Focus ----

  // The view the port is focused for now (null: none). Changing the port behind the class library's back
  // requires OutOfFocus(nullptr).
  static LView* GetInFocusView();
  // Forgets the focus when it is the view's (null: any).
  static void OutOfFocus(LView* view);

 protected:
  void AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) override;
  Point GetLocalOrigin() const override;
  // Sets the port, origin and clip for the view; false when it has no port.
  virtual Boolean EstablishPort();
  void CalcPortOrigin();
  // Moves the image's location by a distance without touching the scroll position's meaning.
  void MoveImageBy(SInt32 horizDelta, SInt32 vertDelta);

  SDimension32 mImageSize;
  SPoint32 mImageLocation;
  SPoint32 mScrollUnit{1, 1};
  Point mPortOrigin;
  Rect mRevealedRect;
  Boolean mReconcileOverhang = false;
  TArray<LPane*> mSubPanes;

 private:
  void InitView(const SViewInfo& viewInfo);
};
