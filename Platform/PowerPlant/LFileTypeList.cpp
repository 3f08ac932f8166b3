/*
 * Keeps a vector of file types together with a matching Navigation Services handle, which
 * MakeHandle builds from the vector alone, so that each copy owns its own block.
 */
#include "Platform/PowerPlant/LFileTypeList.h"

#include <cstring>

#include "Platform/Toolbox/Resources.h"

LFileTypeList::LFileTypeList() = default;

LFileTypeList::LFileTypeList(OSType fileType) : mTypes{fileType} { MakeHandle(); }

LFileTypeList::LFileTypeList(const std::vector<OSType>& fileTypes) : mTypes(fileTypes) { MakeHandle(); }

LFileTypeList::~LFileTypeList() { FreeHandle(); }

LFileTypeList::LFileTypeList(const LFileTypeList& other) : mTypes(other.mTypes) { MakeHandle(); }

LFileTypeList& LFileTypeList::operator=(const LFileTypeList& other) {
  if (this != &other) {
    // The old block goes first, because MakeHandle overwrites mHandle, or returns without touching
    // it when the copied list is empty.
    FreeHandle();
    mTypes = other.mTypes;
    MakeHandle();
  }
  return *this;
}

NavTypeListHandle LFileTypeList::TypeListHandle() const { return reinterpret_cast<NavTypeListHandle>(mHandle); }

void LFileTypeList::MakeHandle() {
  if (mTypes.empty()) {
    return;
  }
  // The record holds room for one type; the others follow it in the same block.
  const Size size = Size(sizeof(NavTypeList) + (mTypes.size() - 1) * sizeof(OSType));
  // Three types need the record plus 2 * sizeof(OSType), 8 bytes more.
  mHandle = NewHandleClear(size);
  if (mHandle == nullptr) {
    return;
  }
  auto* list = reinterpret_cast<NavTypeList*>(*mHandle);
  list->componentSignature = FourCC("****");
  list->osTypeCount = SInt16(mTypes.size());
  std::memcpy(list->osType, mTypes.data(), mTypes.size() * sizeof(OSType));
}

void LFileTypeList::FreeHandle() {
  if (mHandle != nullptr) {
    DisposeHandle(mHandle);
    mHandle = nullptr;
  }
}
