// How failures reach the user: message codes turned into text through the process's message table and shown
// at once (HandleErrorS) or after the current event (HandleErrorA).
#pragma once

#include "Library/KZ/Com/TextCodeTable.h"
#include "Zub/FrameWork/ZubTextOut.h"

// The codes of the messages the framework shows itself; the application's message table holds their texts.
enum EZubMessageCode : int {
  ZubMessageConnectionProblem = 2,
  ZubMessageDisconnected = 7,
  ZubMessageReconnected = 8,
};

// The one message table of the process.
KZ::CTextCodeTable& TextCodeTable();

// Shows the text of code in the error output's OK alert with the caution icon; returns the dialog's answer,
// 0 when there is no error output.
SInt32 HandleErrorS(int code);
// Writes the text of code into the buffered error output, where only the last text survives until the flush.
void HandleErrorA(int code);
// The error output's dialog of the given kind with the text of code; 0 when there is no error output.
SInt32 TextDialog(CZubTextOut::EDialogType type, int code, CZubTextOut::EDialogIcon icon);
// Shows what the buffered error output holds through the error output.
void FlushErrorA();
