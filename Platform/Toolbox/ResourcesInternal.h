// What the handle calls, the bundle settings and the Resource Manager share.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

// The handle is the address of `data`, the block's first member, so the block is found from the handle.
struct SHandleBlock {
  char* data = nullptr;
  Size size = 0;
  UInt32 magic = 0;
  bool locked = false;
  // Loaded from a resource file and not detached: the Resource Manager owns it.
  bool isResource = false;
  ResType type = 0;
  ResIDT id = 0;
};

// The block of a handle made by NewHandle; null for null or for anything else.
SHandleBlock* HandleBlockOf(Handle h);
// Frees the block and its bytes without asking the Resource Manager.
void FreeHandleBlock(SHandleBlock* block);
void SetMemError(OSErr error);

// The Resource Manager forgets a resource handle that is being disposed of.
void ForgetResourceHandle(SHandleBlock* block);
// The Resource Manager frees every loaded resource and reads its files again at the next lookup (the bundle
// or the localisation changed).
void ForgetLoadedResources();
