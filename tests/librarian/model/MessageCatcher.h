// Catches the messages the program reports through HandleErrorA, for the model's and the importer's tests.
#pragma once

#include "Zub/FrameWork/ZubTextOut.h"

namespace ModelTest {

// Catches what HandleErrorA reports while it lives.
class CMessageCatcher {
 public:
  CMessageCatcher();
  ~CMessageCatcher();
  CMessageCatcher(const CMessageCatcher&) = delete;
  CMessageCatcher& operator=(const CMessageCatcher&) = delete;

  // Code of the last message since the last Clear; -1 when there was none.
  int LastCode() const;
  void Clear();

 private:
  CZubTextOutBuffer* mBuffer;  // owned by the framework object once placed in its slot
};

}  // namespace ModelTest
