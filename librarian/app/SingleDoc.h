// A single-window document that saves through the application's save dialog and refuses to save over a file
// that another open document uses.
#pragma once

#include <memory>

#include "Platform/PowerPlant/LSingleDoc.h"
#include "librarian/model/CustomFileDesignator.h"

class CSingleDoc : public LSingleDoc {
 public:
  explicit CSingleDoc(LCommander* superCommander);
  // Completes the platform's save of the last Save As, when the document has a file.
  ~CSingleDoc() override;

  // True when another open document has a file that exists and is this one.
  Boolean IsAlreadyOpen(const FSSpec& fileSpec) const;
  Boolean AskSaveAs(FSSpec& outFileSpec, Boolean recordIt) override;

  // The ".mql"-like extension of new names, length-prefixed.
  virtual ConstStringPtr GetDefaultExtension() const = 0;

 private:
  std::unique_ptr<CCustomFileDesignator> mDesignator;
};
