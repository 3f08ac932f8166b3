// The codes of the program's messages. The message table (MessageTexts.cpp) gives each its English and Japanese
// text; the framework's own codes keep the numbers the framework shows them by.
#pragma once

#include "Zub/FrameWork/ZubError.h"

enum EMessageCode : int {
  MessageFileInUse = 0,
  MessageConnectionProblem = ZubMessageConnectionProblem,
  MessageBadType = 3,
  MessageNotLoaded = 4,
  MessageNotSaved = 5,
  MessageDisconnected = ZubMessageDisconnected,
  MessageReconnected = ZubMessageReconnected,
  // The manual beside the application bundle, a path in the language's page.
  MessageManual = 9,
  MessageDontShowAgain = 10,
  MessageMidiNotSetUp = 12,
  MessageGettingData = 13,
  MessageAskReadSmf = 14,
  MessageAskReadTemporary = 15,
  MessageAskRead = 16,
  MessageSynchronizing = 17,
  MessageUndefinedError = 18,
  MessageAskWriteTemporary = 19,
  MessageAskWrite = 20,
};
