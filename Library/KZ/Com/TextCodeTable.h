#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace KZ {

// Turns a message code into the text of the current language page. Filled once at start-up, then only read.
class CTextCodeTable {
 public:
  enum EPage : std::int32_t {
    PageEnglish = 0,
    PageJapanese = 1,
    PageCount = 2  // the number of pages, not a page
  };

  CTextCodeTable();

  void Initialize();
  void Add(EPage page, int code, const std::string& text);
  void Remove(EPage page, int code);

  void SetPage(EPage page);
  EPage GetPage() const;

  // A code the page does not hold gives one shared empty text; there is no fall-back to the other page.
  const std::string& ToText(EPage page, int code) const;
  const std::string& ToText(int code) const;

  // True when every English code also has a Japanese text; the texts themselves are not compared.
  bool ArePagesEquivalent() const;

 private:
  using Entries = std::map<std::int32_t, std::string>;

  static bool IsPage(EPage page);

  EPage mPage;
  std::array<Entries, PageCount> mEntries;
};

}  // namespace KZ
