/*
 * Keeps one map from code to text for each language page and looks codes up on a given page or on
 * the current one, which is English at first. A page value other than the two real ones is ignored
 * by the changing methods and gives the empty text on lookup, which keeps the array index in
 * range.
 */
#include "Library/KZ/Com/TextCodeTable.h"

namespace KZ {

namespace {

// ToText returns references, so the empty text has to outlive the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

CTextCodeTable::CTextCodeTable() : mPage(PageEnglish) {}

bool CTextCodeTable::IsPage(EPage page) { return page == PageEnglish || page == PageJapanese; }

// Empties both pages; the current page stays selected.
void CTextCodeTable::Initialize() {
  for (Entries& entries : mEntries) {
    entries.clear();
  }
}

void CTextCodeTable::Add(EPage page, int code, const std::string& text) {
  if (IsPage(page)) {
    mEntries[page].insert_or_assign(code, text);
  }
}

// References that ToText gave for this code end here, as they do in Initialize.
void CTextCodeTable::Remove(EPage page, int code) {
  if (IsPage(page)) {
    mEntries[page].erase(code);
  }
}

void CTextCodeTable::SetPage(EPage page) {
  if (IsPage(page)) {
    mPage = page;
  }
}

CTextCodeTable::EPage CTextCodeTable::GetPage() const { return mPage; }

const std::string& CTextCodeTable::ToText(EPage page, int code) const {
  if (!IsPage(page)) {
    return EmptyText();
  }
  const Entries& entries = mEntries[page];
  const auto found = entries.find(code);
  return found == entries.end() ? EmptyText() : found->second;
}

const std::string& CTextCodeTable::ToText(int code) const { return ToText(mPage, code); }

// Checks one direction: extra Japanese codes do not matter, and an empty English page gives true.
bool CTextCodeTable::ArePagesEquivalent() const {
  const Entries& japanese = mEntries[PageJapanese];
  for (const auto& entry : mEntries[PageEnglish]) {
    if (!japanese.contains(entry.first)) {
      return false;
    }
  }
  return true;
}

}  // namespace KZ
