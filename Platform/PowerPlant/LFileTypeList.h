// The file types an open dialog offers, as Navigation Services takes them (a type list handle).
#pragma once

#include <vector>

#include "Platform/WindowLayer/Navigation.h"

class LFileTypeList {
 public:
  // No types: every file.
  LFileTypeList();
  explicit LFileTypeList(OSType fileType);
  explicit LFileTypeList(const std::vector<OSType>& fileTypes);
  ~LFileTypeList();
  LFileTypeList(const LFileTypeList& other);
  LFileTypeList& operator=(const LFileTypeList& other);

  SInt16 NumberOfTypes() const { return SInt16(mTypes.size()); }
  const std::vector<OSType>& GetTypes() const { return mTypes; }
  // Null when there are no types; valid while the list lives and does not change.
  NavTypeListHandle TypeListHandle() const;

 private:
  void MakeHandle();
  void FreeHandle();

  std::vector<OSType> mTypes;
  Handle mHandle = nullptr;
};
