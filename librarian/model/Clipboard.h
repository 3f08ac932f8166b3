// The application-wide clipboard of patches; it never reaches the system scrap.
#pragma once

#include "librarian/model/Data.h"

class CClipboard : public CData {
 public:
  CClipboard() = default;
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;
  ~CClipboard() override;

  // Deletes every patch and empties the array.
  void Initialize();
};
