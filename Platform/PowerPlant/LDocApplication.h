// An application of documents: New, Open and the open-documents event make and open them.
#pragma once

#include "Platform/PowerPlant/LApplication.h"
#include "Platform/Toolbox/Files.h"

class LDocument;

class LDocApplication : public LApplication {
 public:
  LDocApplication();
  ~LDocApplication() override;

  // Opens one file (the open-documents event gives each of its files in turn); nothing here.
  virtual void OpenDocument(FSSpec* fileSpec);
  // A new, empty document; null here.
  virtual LDocument* MakeNewDocument();
  // The Open command: a dialog, then OpenDocument; nothing here.
  virtual void ChooseDocument() {}
  virtual void PrintDocument(FSSpec*) {}

  // Open-documents and create-document events sent to the program itself (handled at once).
  virtual void SendAEOpenDoc(const FSSpec& fileSpec);
  virtual void SendAECreateDocument();

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  // Open documents: OpenDocument for each file of the direct object; create element: MakeNewDocument.
  void HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result, SInt32 eventNumber) override;
};
