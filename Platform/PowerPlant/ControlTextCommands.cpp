/*
 * Carries out the edit commands by reading a control's whole text and selection, building the new
 * text and setting it back. Obey and FindStatus know the same commands and return false for
 * others, so that the caller can pass those on. Offsets and limits count bytes of the control's
 * text, not characters.
 */
#include "Platform/PowerPlant/ControlTextCommands.h"

#include <algorithm>
#include <string>

#include "Platform/PowerPlant/UScrap.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace PP_TextCommands {

namespace {

// The longest start of the bytes that fits and ends on a character.
std::string FitBytes(const std::string& bytes, std::size_t room) {
  if (bytes.size() <= room) {
    return bytes;
  }
  // Cutting the bytes directly could split a character, so the text is shortened as UTF-16 and
  // converted back after each step to measure its bytes again.
  std::u16string text = UTF8ToUTF16(SystemTextToUTF8(bytes));
  std::string fitted = bytes;
  while (!text.empty() && fitted.size() > room) {
    text.pop_back();
    fitted = SystemTextFromUTF8(UTF16ToUTF8(text));
  }
  // If the conversion gave no text, fitted still holds the uncut bytes; then nothing is inserted.
  return fitted.size() <= room ? fitted : std::string();
}

// The control's text and its selection, held inside the text.
struct SSelection {
  std::string text;
  SInt32 start = 0;
  SInt32 end = 0;
};

SSelection SelectionOf(HIViewRef control) {
  SSelection selection;
  GetControlEditTextSelection(control, &selection.start, &selection.end);
  selection.text = GetControlText(control);
  selection.start = std::clamp<SInt32>(selection.start, 0, SInt32(selection.text.size()));
  // The end is held against the start already clamped, so the length is never negative: with 5
  // bytes of text, a selection from 8 to 3 becomes 5 to 5.
  selection.end = std::clamp<SInt32>(selection.end, selection.start, SInt32(selection.text.size()));
  return selection;
}

}  // namespace

std::string SelectedBytes(HIViewRef control) {
  const SSelection selection = SelectionOf(control);
  return selection.text.substr(std::size_t(selection.start), std::size_t(selection.end - selection.start));
}

void ReplaceSelection(HIViewRef control, const std::string& bytes, SInt32 maxBytes) {
  const auto [text, start, end] = SelectionOf(control);
  const std::size_t kept = text.size() - std::size_t(end - start);
  const std::string inserted =
      maxBytes > 0 ? FitBytes(bytes, kept < std::size_t(maxBytes) ? std::size_t(maxBytes) - kept : 0) : bytes;
  SetControlText(control, text.substr(0, std::size_t(start)) + inserted + text.substr(std::size_t(end)));
  // Counts the inserted bytes, which may be fewer than were asked for.
  const auto caret = SInt32(std::size_t(start) + inserted.size());
  SetControlEditTextSelection(control, caret, caret);
}

Boolean Obey(HIViewRef control, CommandT command, SInt32 maxBytes, Boolean editable) {
  switch (command) {
    case cmd_Copy: UScrap::SetData(kScrapFlavorTypeText, SelectedBytes(control), true); return true;
    case cmd_Cut:
      // Copies before removing, since the selection is gone afterwards.
      UScrap::SetData(kScrapFlavorTypeText, SelectedBytes(control), true);
      if (editable) {
        ReplaceSelection(control, std::string(), 0);
      }
      return true;
    case cmd_Clear:
      if (editable) {
        ReplaceSelection(control, std::string(), 0);
      }
      return true;
    case cmd_Paste: {
      std::string bytes;
      if (editable && UScrap::GetData(kScrapFlavorTypeText, bytes)) {
        ReplaceSelection(control, bytes, maxBytes);
      }
      // The command counts as taken even when nothing was pasted.
      return true;
    }
    case cmd_SelectAll: SetControlEditTextSelection(control, 0, SInt32(GetControlText(control).size())); return true;
    default: return false;
  }
}

// When this returns false, outEnabled is left as it was.
Boolean FindStatus(HIViewRef control, CommandT command, Boolean editable, Boolean& outEnabled) {
  switch (command) {
    case cmd_Copy: outEnabled = !SelectedBytes(control).empty(); return true;
    case cmd_Cut:
    case cmd_Clear: outEnabled = editable && !SelectedBytes(control).empty(); return true;
    case cmd_Paste: outEnabled = editable && UScrap::HasData(kScrapFlavorTypeText); return true;
    case cmd_SelectAll: outEnabled = !GetControlText(control).empty(); return true;
    default: return false;
  }
}

}  // namespace PP_TextCommands
