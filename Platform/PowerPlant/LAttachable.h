// An object that attachments can be added to: before the object does something (draws, takes a click or
// a key, ...), it executes its attachments for that message, and they may take the work over.
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"

class LAttachment;

class LAttachable {
 public:
  LAttachable() = default;
  // Deletes the attachments it owns and leaves the others.
  virtual ~LAttachable();
  LAttachable(const LAttachable&) = delete;
  LAttachable& operator=(const LAttachable&) = delete;

  // Adds the attachment before `before` (null: at the end). The host owns it when owns is true.
  virtual void AddAttachment(LAttachment* attachment, LAttachment* before = nullptr, Boolean ownsAttachment = true);
  // Takes it off without deleting it.
  virtual void RemoveAttachment(LAttachment* attachment);
  void RemoveAllAttachments();
  Boolean HasAttachment(const LAttachment* attachment) const;
  // In the order they run.
  std::vector<LAttachment*> GetAttachments() const;

  // Executes every attachment for the message; true when the host should do its own work too (no attachment
  // said otherwise).
  virtual Boolean ExecuteAttachments(MessageT message, void* ioParam);

  // The host that new attachments made with it join (LAttachment's stream constructor).
  static LAttachable* GetDefaultAttachable();
  static void SetDefaultAttachable(LAttachable* attachable);

 private:
  struct SEntry {
    LAttachment* attachment;
    bool owned;
  };
  std::vector<SEntry> mAttachments;
};
