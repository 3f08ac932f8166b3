/*
 * Filters messages for one attachment and reports whether the host should still act; the stream
 * constructor can join a host, and the destructor leaves it so that no dangling entry stays
 * behind.
 */
#include "Platform/PowerPlant/LAttachment.h"

#include "Platform/PowerPlant/LAttachable.h"
#include "Platform/PowerPlant/LStream.h"

LAttachment::LAttachment(MessageT message, Boolean executeHost) : mMessage(message), mExecuteHost(executeHost) {}

LAttachment::LAttachment(LStream* stream) : mMessage(msg_AnyMessage), mExecuteHost(true) {
  bool executeHost = true;
  bool ownedByHost = true;
  *stream >> mMessage >> executeHost >> ownedByHost;
  mExecuteHost = executeHost;
  if (LAttachable* host = LAttachable::GetDefaultAttachable()) host->AddAttachment(this, nullptr, ownedByHost);
}

LAttachment::~LAttachment() {
  if (mOwnerHost) mOwnerHost->RemoveAttachment(this);
}

Boolean LAttachment::Execute(MessageT message, void* ioParam) {
  if (mMessage != msg_AnyMessage && mMessage != message) return true;
  const Boolean saved = mExecuteHost;
  ExecuteSelf(message, ioParam);
  const Boolean executeHost = mExecuteHost;
  // Restored so that a change ExecuteSelf made to mExecuteHost counts for this call alone.
  mExecuteHost = saved;
  return executeHost;
}

void LAttachment::ExecuteSelf(MessageT, void*) {}
