/*
 * Keeps an ordered list of attachments, each with a flag telling whether the host deletes it, and
 * runs them for a message. The list and the attachment's owner-host pointer are changed together,
 * so that an attachment sits on one host at a time. One attachable can be registered as the
 * default for the whole program, and it gives up that place when destroyed.
 */
#include "Platform/PowerPlant/LAttachable.h"

#include <algorithm>

#include "Platform/PowerPlant/LAttachment.h"

namespace {

LAttachable*& DefaultAttachable() {
  static LAttachable* attachable = nullptr;
  return attachable;
}

}  // namespace

LAttachable::~LAttachable() {
  if (DefaultAttachable() == this) DefaultAttachable() = nullptr;
  RemoveAllAttachments();
}

void LAttachable::AddAttachment(LAttachment* attachment, LAttachment* before, Boolean ownsAttachment) {
  if (!attachment) return;
  // Done before the search below: the old host may be this one, and its erase would invalidate
  // position. Adding an attachment again therefore moves it.
  if (LAttachable* host = attachment->GetOwnerHost()) host->RemoveAttachment(attachment);
  auto position = std::find_if(mAttachments.begin(), mAttachments.end(),
                               [before](const SEntry& entry) { return entry.attachment == before; });
  mAttachments.insert(before ? position : mAttachments.end(), SEntry{attachment, ownsAttachment != 0});
  attachment->SetOwnerHost(this);
}

void LAttachable::RemoveAttachment(LAttachment* attachment) {
  const auto found = std::find_if(mAttachments.begin(), mAttachments.end(),
                                  [attachment](const SEntry& entry) { return entry.attachment == attachment; });
  if (found == mAttachments.end()) return;
  mAttachments.erase(found);
  if (attachment->GetOwnerHost() == this) attachment->SetOwnerHost(nullptr);
}

void LAttachable::RemoveAllAttachments() {
  while (!mAttachments.empty()) {
    // The entry leaves the list and the host pointer is cleared before the delete, or the
    // attachment's destructor would call back into RemoveAttachment.
    const SEntry entry = mAttachments.back();
    mAttachments.pop_back();
    entry.attachment->SetOwnerHost(nullptr);
    if (entry.owned) delete entry.attachment;
  }
}

Boolean LAttachable::HasAttachment(const LAttachment* attachment) const {
  return std::any_of(mAttachments.begin(), mAttachments.end(),
                     [attachment](const SEntry& entry) { return entry.attachment == attachment; });
}

std::vector<LAttachment*> LAttachable::GetAttachments() const {
  std::vector<LAttachment*> attachments;
  for (const SEntry& entry : mAttachments) attachments.push_back(entry.attachment);
  return attachments;
}

Boolean LAttachable::ExecuteAttachments(MessageT message, void* ioParam) {
  Boolean executeHost = true;
  // A copy: attachments may remove themselves (or others) while they run.
  const std::vector<SEntry> entries = mAttachments;
  for (const SEntry& entry : entries) {
    // Looks the pointer up in the current list before using it, since an earlier attachment may
    // have removed or deleted this one. A false answer does not stop the others from running.
    if (!HasAttachment(entry.attachment)) continue;
    if (!entry.attachment->Execute(message, ioParam)) executeHost = false;
  }
  return executeHost;
}

LAttachable* LAttachable::GetDefaultAttachable() { return DefaultAttachable(); }

void LAttachable::SetDefaultAttachable(LAttachable* attachable) { DefaultAttachable() = attachable; }
