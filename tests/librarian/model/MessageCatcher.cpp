/*
 * Redirects the framework's error output into a text buffer while the object lives, and finds a
 * message's code by comparing that text with the English text table.
 */
#include "tests/librarian/model/MessageCatcher.h"

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "librarian/model/Domain.h"

namespace ModelTest {

CMessageCatcher::CMessageCatcher() : mBuffer(new CZubTextOutBuffer) {
  Domain().InitializeTextCodeTable();
  TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);
  ZubL().SetBufferedErrorOut(mBuffer);
}

CMessageCatcher::~CMessageCatcher() { ZubL().SetBufferedErrorOut(nullptr); }

int CMessageCatcher::LastCode() const {
  if (mBuffer->GetText().empty()) return -1;
  for (int code = 0; code <= 20; ++code)
    if (TextCodeTable().ToText(KZ::CTextCodeTable::PageEnglish, code) == mBuffer->GetText()) return code;
  // Text was reported, but it equals no message of codes 0 to 20.
  return -2;
}

void CMessageCatcher::Clear() { mBuffer->Flush(nullptr); }

}  // namespace ModelTest
