/*
 * Turns the New and Open commands, and the Apple events behind them, into calls on the overridable
 * document methods. New does not make a document directly: it sends a create-element event to the
 * program itself, and HandleAppleEvent answers that with MakeNewDocument. SendAEOpenDoc goes the
 * same way, packing one file into a list that the handler unpacks into OpenDocument calls. Apple
 * Event Manager errors leave as exceptions, except for a list item that cannot be read as a file.
 */
#include "Platform/PowerPlant/LDocApplication.h"

#include "Platform/PowerPlant/LDocument.h"

namespace {

// Disposes of a descriptor at the end of a scope.
class StAEDescriptor {
 public:
  StAEDescriptor() = default;
  ~StAEDescriptor() { AEDisposeDesc(&mDesc); }
  // A copy would hold the same descriptor, and both destructors would then dispose of it.
  StAEDescriptor(const StAEDescriptor&) = delete;
  StAEDescriptor& operator=(const StAEDescriptor&) = delete;
  // Lets the object stand where a Toolbox call wants an AEDesc*. As this hides the object's own
  // address, Get serves where a reference is needed.
  AEDesc* operator&() { return &mDesc; }
  AEDesc& Get() { return mDesc; }

 private:
  AEDesc mDesc;
};

void ThrowIfError(OSErr error) {
  if (error != noErr) throw ExceptionCode(error);
}

void SendToSelf(AppleEvent& event) {
  // AESend takes a reply descriptor even though kAENoReply asks for none.
  StAEDescriptor reply;
  ThrowIfError(
      AESend(&event, &reply, kAENoReply | kAECanInteract, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr));
}

}  // namespace

LDocApplication::LDocApplication() = default;
LDocApplication::~LDocApplication() = default;

void LDocApplication::OpenDocument(FSSpec*) {}

LDocument* LDocApplication::MakeNewDocument() { return nullptr; }

void LDocApplication::SendAEOpenDoc(const FSSpec& fileSpec) {
  StAEDescriptor event;
  ThrowIfError(
      AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event));
  StAEDescriptor files;
  ThrowIfError(AECreateList(nullptr, 0, false, &files));
  // Index 0 appends to the list. The item type and keyDirectObject must match what
  // HandleAppleEvent asks for.
  ThrowIfError(AEPutPtr(&files, 0, typeFSS, &fileSpec, sizeof fileSpec));
  ThrowIfError(AEPutParamDesc(&event, keyDirectObject, &files));
  SendToSelf(event.Get());
}

void LDocApplication::SendAECreateDocument() {
  StAEDescriptor event;
  ThrowIfError(
      AECreateAppleEvent(kAECoreSuite, kAECreateElement, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event));
  const DescType documentClass = FourCC("docu");
  ThrowIfError(AEPutParamPtr(&event, keyAEObjectClass, typeType, &documentClass, sizeof documentClass));
  SendToSelf(event.Get());
}

Boolean LDocApplication::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    case cmd_New: SendAECreateDocument(); return true;
    case cmd_Open: ChooseDocument(); return true;
    default: return LApplication::ObeyCommand(command, ioParam);
  }
}

void LDocApplication::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                        Str255 outName) {
  if (command == cmd_New || command == cmd_Open) {
    outEnabled = true;
    return;
  }
  LApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LDocApplication::HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result,
                                       SInt32 eventNumber) {
  switch (eventNumber) {
    case ae_OpenDoc: {
      StAEDescriptor files;
      ThrowIfError(AEGetParamDesc(&appleEvent, keyDirectObject, typeAEList, &files));
      long count = 0;
      ThrowIfError(AECountItems(&files.Get(), &count));
      // Apple event lists count from 1. An item that does not come out as an FSSpec is passed over
      // and the rest are still opened, but an exception from OpenDocument ends the loop.
      for (long i = 1; i <= count; ++i) {
        FSSpec spec;
        AEKeyword keyword = 0;
        DescType type = 0;
        Size size = 0;
        if (AEGetNthPtr(&files.Get(), i, typeFSS, &keyword, &type, &spec, sizeof spec, &size) != noErr) continue;
        OpenDocument(&spec);
      }
      return;
    }
    // The returned pointer is not kept here; a document is found again through LDocument's list.
    case ae_CreateElement: MakeNewDocument(); return;
    default: LApplication::HandleAppleEvent(appleEvent, reply, result, eventNumber);
  }
}
