// The Memory Manager's handles: a block with its size behind a master pointer.
#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/ResourcesInternal.h"

namespace {

// Written once both allocations have succeeded and compared in HandleBlockOf, which is how the
// calls below tell a handle made here from another pointer.
constexpr UInt32 kMagic = 0x4B5A4842;  // 'KZHB'

// One value shared by all callers: a call that records its result overwrites the previous one, so
// MemError has to be read before the next such call. HLock and HUnlock leave it alone.
OSErr& MemErrorValue() {
  static OSErr error = noErr;
  return error;
}

Handle Allocate(Size byteCount, bool clear) {
  if (byteCount < 0) {
    SetMemError(paramErr);
    return nullptr;
  }
  auto* block = new (std::nothrow) SHandleBlock;
  // One byte at least, so that an empty handle still has a master pointer that is not null.
  char* data = static_cast<char*>(clear ? std::calloc(static_cast<std::size_t>(byteCount) + 1, 1)
                                        : std::malloc(static_cast<std::size_t>(byteCount) + 1));
  // Both allocations are tried before either is checked; delete and free accept null, so this
  // branch releases whichever one succeeded.
  if (!block || !data) {
    delete block;
    std::free(data);
    SetMemError(memFullErr);
    return nullptr;
  }
  block->data = data;
  block->size = byteCount;
  block->magic = kMagic;
  SetMemError(noErr);
  return &block->data;
}

}  // namespace

SHandleBlock* HandleBlockOf(Handle h) {
  if (!h) return nullptr;
  auto* block = reinterpret_cast<SHandleBlock*>(h);
  return block->magic == kMagic ? block : nullptr;
}

void FreeHandleBlock(SHandleBlock* block) {
  if (!block) return;
  block->magic = 0;
  std::free(block->data);
  delete block;
}

void SetMemError(OSErr error) { MemErrorValue() = error; }

Handle NewHandle(Size byteCount) { return Allocate(byteCount, false); }

Handle NewHandleClear(Size byteCount) { return Allocate(byteCount, true); }

void DisposeHandle(Handle h) {
  SHandleBlock* block = HandleBlockOf(h);
  if (!block) {
    // Disposing of null is no error; a pointer without the mark is.
    SetMemError(h ? nilHandleErr : noErr);
    return;
  }
  // Has to come before the block is freed, since the Resource Manager is handed the block itself.
  if (block->isResource) ForgetResourceHandle(block);
  FreeHandleBlock(block);
  SetMemError(noErr);
}

Size GetHandleSize(Handle h) {
  const SHandleBlock* block = HandleBlockOf(h);
  if (!block) {
    SetMemError(nilHandleErr);
    return 0;
  }
  SetMemError(noErr);
  return block->size;
}

void SetHandleSize(Handle h, Size newSize) {
  SHandleBlock* block = HandleBlockOf(h);
  if (!block || newSize < 0) {
    SetMemError(block ? paramErr : nilHandleErr);
    return;
  }
  // The bytes may move, but the handle is the address of block->data and stays the same, so
  // callers must fetch the data pointer again. When realloc fails, the old bytes and size remain
  // in force.
  char* data = static_cast<char*>(std::realloc(block->data, static_cast<std::size_t>(newSize) + 1));
  if (!data) {
    SetMemError(memFullErr);
    return;
  }
  // Growth is zero-filled: from 4 to 10 bytes, offsets 4 to 9 are cleared.
  if (newSize > block->size) std::memset(data + block->size, 0, static_cast<std::size_t>(newSize - block->size));
  block->data = data;
  block->size = newSize;
  SetMemError(noErr);
}

void HLock(Handle h) {
  if (SHandleBlock* block = HandleBlockOf(h)) block->locked = true;
}

void HUnlock(Handle h) {
  if (SHandleBlock* block = HandleBlockOf(h)) block->locked = false;
}

OSErr MemError() { return MemErrorValue(); }

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size) {
  if (!dstHndl || size < 0 || (!srcPtr && size > 0)) return paramErr;
  *dstHndl = NewHandle(size);
  if (!*dstHndl) return memFullErr;
  if (size > 0) std::memcpy(**dstHndl, srcPtr, static_cast<std::size_t>(size));
  return noErr;
}

OSErr HandToHand(Handle* theHndl) {
  if (!theHndl || !HandleBlockOf(*theHndl)) return nilHandleErr;
  // Kept because PtrToHand overwrites *theHndl with the copy; the original is not disposed of.
  const Handle source = *theHndl;
  return PtrToHand(*source, theHndl, GetHandleSize(source));
}
