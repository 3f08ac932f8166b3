// A pane that draws an icon family of the main bundle's resources (an .icns file), centred in its frame.
#pragma once

#include "Platform/PowerPlant/LPane.h"
#include "Platform/WindowLayer/Icons.h"

class CBundleIconView : public LPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("Icon");

  CBundleIconView();
  explicit CBundleIconView(const SPaneInfo& paneInfo);
  // The data of LPane; nothing of its own.
  explicit CBundleIconView(LStream* stream);
  // Releases the icon.
  ~CBundleIconView() override;
  CBundleIconView(const CBundleIconView&) = delete;
  CBundleIconView& operator=(const CBundleIconView&) = delete;

  ClassIDT GetClassID() const override { return class_ID; }

  // Replaces the icon by the bundle's resource file of that name (length-prefixed; a trailing ".icns" in
  // any case may be left out). False, with no icon, when the name is empty or nothing could be loaded; never
  // throws. With refresh the pane is redrawn.
  virtual Boolean LoadBundleIcnsFile(ConstStringPtr name, Boolean refresh);
  virtual void ReleaseIcon();
  IconRef GetIcon() const { return mIcon; }

 protected:
  void DrawSelf() override;

 private:
  IconRef mIcon = nullptr;
};
