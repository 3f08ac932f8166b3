/*
 * Turns messages into bytes and passes them to the linked device, if there is one. All sends of
 * CZubMidiOut end in Send, which also keeps the latest message. The data set and request forms
 * first build a frame from this output's identity, so the identity must be set before they are
 * used. Create ties the output to the structs and the value operator named in its definitions.
 */
#include "Zub/FrameWork/ZubMidiOut.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubElementDefs.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubRootStructs.h"
#include "Zub/FrameWork/ZubTextOut.h"

// Empty bodies rather than pure virtuals, so an implementation overrides only the sends it needs.
void IZubMidiOut::SendShortMessage(const CZubShortMessage&) {}
void IZubMidiOut::SendLongMessage(const CZubLongMessage&) {}
void IZubMidiOut::SendMavrelMessage(const CZubMavrelMessage&) {}
void IZubMidiOut::SendMavrelDt1Message(const CZubAddress&, const std::vector<unsigned char>&) {}
void IZubMidiOut::SendMavrelRq1Message(const CZubAddress&, long) {}

const std::vector<unsigned char>& IZubMidiOut::GetLatestMessage() const {
  static const std::vector<unsigned char> empty;
  return empty;
}

void CZubMidiOut::Send(const std::vector<unsigned char>& bytes) {
  if (mDevice) mDevice->SendMessage(bytes);
  // Recorded even without a device, so GetLatestMessage tells what was last built, not that it was
  // transmitted.
  mLatestMessage = bytes;
}

void CZubMidiOut::SendShortMessage(const CZubShortMessage& message) { Send(message.GetMessage()); }

void CZubMidiOut::SendLongMessage(const CZubLongMessage& message) { Send(message.GetMessage()); }

void CZubMidiOut::SendMavrelMessage(const CZubMavrelMessage& message) { Send(message.GetMessage()); }

void CZubMidiOut::SendMavrelDt1Message(const CZubAddress& address, const std::vector<unsigned char>& data) {
  // Goes through the virtual SendMavrelMessage, so a class that overrides that one also sees data
  // sets and requests.
  SendMavrelMessage(CZubMavrelMessage::MakeDt1(*this, address, data));
}

void CZubMidiOut::SendMavrelRq1Message(const CZubAddress& address, long size) {
  SendMavrelMessage(CZubMavrelMessage::MakeRq1(*this, address, size));
}

bool CZubMidiOut::ConvertFromElementDefs(CZubElementDefs& defs) {
  // The shared keys are taken first; what neither step takes makes the manager reject the
  // definition.
  if (!CZubMidi::ConvertFromElementDefs(defs)) return false;
  TakeZubElementDef(defs, "midiMessageValueRef", mMidiMessageValueName);
  return true;
}

bool CZubMidiOut::Create() {
  IZubBufferManager* const manager = GetBufferManager();
  const auto bind = [this](CZubBuffer* rootStruct, const CZubName& name) {
    // The struct is given the address of this list element, so the output list must not grow after
    // Create. A struct that refuses ends Create with false, and bindings made before it are not
    // undone.
    if (rootStruct->BindMidiOut(this)) return true;
    Monitor("Unable to associate root struct %s to plural MIDI outputs.\n", name.GetName().c_str());
    return false;
  };
  if (!ForEachZubRootStruct(manager, mRootStructNames, bind)) return false;
  if (!mMidiStructName.IsEmpty()) {
    // Unlike an input, which keeps the struct it finds in mMidiStruct, an output looks it up with
    // FindStruct and only binds itself to it.
    CZubBuffer* midiStruct = manager ? manager->FindStruct(mMidiStructName) : nullptr;
    if (!midiStruct) {
      Monitor("Unable to convert MIDI struct name %s to struct.\n", mMidiStructName.GetName().c_str());
      return false;
    }
    if (!midiStruct->BindMidiOut(this)) {
      Monitor("Unable to associate root struct %s to plural MIDI outputs.\n", mMidiStructName.GetName().c_str());
      return false;
    }
  }
  if (!mMidiMessageValueName.empty()) {
    // A missing buffer manager counts as failure here, but only when the definitions name an
    // operator.
    if (!manager || !manager->CreateMidiMessageValueOperator(CZubName(mMidiMessageValueName), *this)) {
      Monitor("Unable to create MIDI message value operator %s.\n", mMidiMessageValueName.c_str());
      return false;
    }
  }
  return true;
}

void CZubMidiOut::Dump(CZubTextOut& out) const { CZubMidi::Dump(out); }
