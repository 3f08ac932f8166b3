// A text that the user cannot change: its descriptor, drawn with its text traits, wrapping within its frame;
// a return starts a new line.
#pragma once

#include <string>

#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/TControlImpPane.h"

class LStaticText : public TControlImpPane<LPane> {
 public:
  static constexpr ClassIDT class_ID = FourCC("stxt");

  LStaticText(const SPaneInfo& paneInfo, ConstStringPtr text, ResIDT textTraitsID = 0);
  // The pane's data, then text traits (2) and text (length-prefixed).
  explicit LStaticText(LStream* stream);
  ~LStaticText() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // At most 255 bytes.
  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  void SetDescriptor(ConstStringPtr descriptor) override;
  // Texts of any length (bytes in the system script).
  virtual void SetText(const std::string& text);
  const std::string& GetText() const { return mText; }

  ResIDT GetTextTraitsID() const { return mTextTraitsID; }
  virtual void SetTextTraitsID(ResIDT textTraitsID);

 protected:
  std::string mText;
  ResIDT mTextTraitsID = 0;

 private:
  HIViewRef Make(WindowRef window, const Rect& bounds) override;
};
