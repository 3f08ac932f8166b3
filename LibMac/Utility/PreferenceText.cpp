// The text primitives beneath the store: insertion and removal that never throw, and the cursor's moves
// over the text's lines (a CR ends a line, an LF right after it belongs to that line end).
#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "LibMac/Utility/Preference.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool UPreference::Insert(long pos, const void* data, long length) {
  if (pos < 0 || data == nullptr || length < 1) return false;
  if (length > INT32_MAX - sDataSize) return false;
  const bool hadText = sDataH.has_value();
  try {
    if (!hadText) sDataH.emplace();
    std::vector<char>& text = *sDataH;
    const auto at = text.begin() + std::min<long>(pos, sDataSize);
    const char* bytes = static_cast<const char*>(data);
    if (bytes >= text.data() && bytes < text.data() + text.size()) {
      const std::vector<char> copy(bytes, bytes + length);  // the source lies inside the text itself
      text.insert(at, copy.begin(), copy.end());
    } else {
      text.insert(at, bytes, bytes + length);
    }
    sDataSize = static_cast<SInt32>(text.size());
    return true;
  } catch (const std::exception&) {
    if (!hadText) sDataH.reset();
    return false;
  }
}

void UPreference::Delete(long from, long to) {
  if (!sDataH) return;
  const long lower = std::min(from, to);
  const long higher = std::min<long>(std::max(from, to), sDataSize - 1);
  if (lower < 0 || lower >= sDataSize) return;
  std::vector<char>& text = *sDataH;
  text.erase(text.begin() + lower, text.begin() + higher + 1);
  sDataSize = static_cast<SInt32>(text.size());
}

void UPreference::ClampPositions() {
  sTagPos = std::clamp<SInt32>(sTagPos, 0, sDataSize);
  sParamPos = std::clamp<SInt32>(sParamPos, 0, sDataSize);
  sCurrPos = std::clamp<SInt32>(sCurrPos, 0, sDataSize);
}

char UPreference::At(SInt32 pos) { return (*sDataH)[static_cast<std::size_t>(pos)]; }

bool UPreference::ReadTo(char c) {
  sWorkString[0] = 0;
  bool found = false;
  if (sDataH) {
    ClampPositions();
    while (sCurrPos < sDataSize) {
      const char b = At(sCurrPos);
      if (b == c) {
        ++sCurrPos;
        found = true;
        break;
      }
      if (b == kCR) break;
      if (sWorkString[0] < 255) sWorkString[++sWorkString[0]] = static_cast<unsigned char>(b);
      ++sCurrPos;
    }
  }
  while (sWorkString[0] > 0 && sWorkString[sWorkString[0]] == ' ') --sWorkString[0];
  return found;
}

bool UPreference::SkipTo(char c) {
  if (!sDataH) return false;
  ClampPositions();
  while (sCurrPos < sDataSize) {
    const char b = At(sCurrPos);
    if (b == c) {
      ++sCurrPos;
      return true;
    }
    if (b == kCR) return false;
    ++sCurrPos;
  }
  return false;
}

bool UPreference::FindTo(char c) {
  if (!sDataH) return false;
  ClampPositions();
  while (sCurrPos < sDataSize) {
    if (At(sCurrPos++) == c) return true;
  }
  return false;
}

void UPreference::SkipWhiteSpace() {
  if (!sDataH) return;
  ClampPositions();
  while (sCurrPos < sDataSize && IsBlank(At(sCurrPos))) ++sCurrPos;
}

void UPreference::SkipToNextLine() {
  if (!sDataH) return;
  ClampPositions();
  while (sCurrPos < sDataSize && At(sCurrPos) != kCR) ++sCurrPos;
  if (sCurrPos < sDataSize) ++sCurrPos;
  if (sCurrPos < sDataSize && At(sCurrPos) == kLF) ++sCurrPos;
}

bool UPreference::AtLineStart(SInt32 pos) {
  if (pos <= 0) return true;
  const char before = At(pos - 1);
  return before == kCR || (before == kLF && pos >= 2 && At(pos - 2) == kCR);
}

SInt32 UPreference::FindBytes(SInt32 from, const char* bytes, SInt32 length) {
  if (!sDataH || length <= 0 || from < 0 || from > sDataSize) return -1;
  const auto begin = sDataH->begin() + from;
  const auto found = std::search(begin, sDataH->end(), bytes, bytes + length);
  return found == sDataH->end() ? -1 : static_cast<SInt32>(found - sDataH->begin());
}
