// Something attached to a host that runs for one message (or every message) before the host acts, and
// decides whether the host acts as well.
#pragma once

#include "Platform/PowerPlant/PPTypes.h"

class LAttachable;
class LStream;

class LAttachment {
 public:
  static constexpr ClassIDT class_ID = FourCC("atch");

  explicit LAttachment(MessageT message = msg_AnyMessage, Boolean executeHost = true);
  // Message (4 bytes, 0 any), execute-host flag (1 byte), owned-by-host flag (1 byte); joins the default
  // attachable when there is one.
  explicit LAttachment(LStream* stream);
  // Leaves its host.
  virtual ~LAttachment();
  LAttachment(const LAttachment&) = delete;
  LAttachment& operator=(const LAttachment&) = delete;

  // Runs ExecuteSelf when the message is this attachment's (or it takes any); returns whether the host
  // should act too.
  virtual Boolean Execute(MessageT message, void* ioParam);

  MessageT GetMessage() const { return mMessage; }
  void SetMessage(MessageT message) { mMessage = message; }
  Boolean GetExecuteHost() const { return mExecuteHost; }
  void SetExecuteHost(Boolean executeHost) { mExecuteHost = executeHost; }
  LAttachable* GetOwnerHost() const { return mOwnerHost; }
  void SetOwnerHost(LAttachable* host) { mOwnerHost = host; }

 protected:
  // The attachment's work; it may change mExecuteHost for this one call.
  virtual void ExecuteSelf(MessageT message, void* ioParam);

  MessageT mMessage;
  Boolean mExecuteHost;
  LAttachable* mOwnerHost = nullptr;
};
