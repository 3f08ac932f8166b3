// The stored part common to the importer's parameter kinds: four memo texts.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace KZPL {

class CParameter {
 public:
  static constexpr int kMemoCount = 4;

  CParameter() = default;
  CParameter(const CParameter&) = default;
  CParameter& operator=(const CParameter&) = default;
  virtual ~CParameter() = default;

  // Empties the four texts.
  virtual void Initialize();
  virtual std::unique_ptr<CParameter> Clone() const = 0;
  virtual void SetName(const std::string& text) = 0;
  virtual std::string GetName() const = 0;
  virtual void CopyToBuffer(unsigned char* buffer) const = 0;
  virtual void CopyFromBuffer(const unsigned char* buffer) = 0;
  // The text part of a ".kzl" record: the four texts and one terminating zero byte each.
  virtual int GetFileFormatSize() const;
  // Sort comparator: -1, 0 or 1. Column 0 rows, 1 name, 2 to 5 memo 1 to memo 4.
  virtual int GetDiff(int column, const CParameter* other, unsigned int thisRow, unsigned int otherRow,
                      bool descending) const;

  // Memos are numbered 1 to 4; other numbers read as an empty text and are not stored.
  const std::string& GetMemo(int memo) const;
  void SetMemo(int memo, const std::string& text);

 private:
  std::array<std::string, kMemoCount> mMemos;
};

}  // namespace KZPL
