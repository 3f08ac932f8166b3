/*
 * Cuts dotted names at their separators: one method strips a leading base name, the other picks a
 * run of components by index.
 */
#include "Zub/FrameWork/ZubName.h"

#include <vector>

bool CZubName::GetRelativeName(const CZubName& base, CZubName& result) const {
  const std::string& b = base.mName;
  if (mName == b) {
    result = CZubName();
    return true;
  }
  // The dot test keeps "AB" from lying below "A"; the size test wants at least one character after
  // the dot.
  if (mName.size() > b.size() + 1 && mName.compare(0, b.size(), b) == 0 && mName[b.size()] == '.') {
    result = CZubName(mName.substr(b.size() + 1));
    return true;
  }
  return false;
}

CZubName CZubName::GetSubName(long first, long count) const {
  if (first < 0 || count == 0) return CZubName();
  std::vector<std::size_t> starts{0};  // where each component begins
  for (std::size_t i = 0; i < mName.size(); ++i) {
    if (mName[i] == '.') starts.push_back(i + 1);
  }
  const auto components = static_cast<long>(starts.size());
  if (first >= components) return CZubName();
  // For "A.B.C", first 1 and count 1 give last 2, so characters 2 up to 3 are cut: "B".
  const long last = (count < 0 || count >= components - first) ? components : first + count;
  const std::size_t begin = starts[static_cast<std::size_t>(first)];
  const std::size_t end = last == components ? mName.size() : starts[static_cast<std::size_t>(last)] - 1;
  return CZubName(mName.substr(begin, end - begin));
}
