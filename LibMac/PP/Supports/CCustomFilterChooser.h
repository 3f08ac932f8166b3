// The application's open dialog: it lists folders and the files whose Mac file type or name extension is
// in the caller's lists, and a check box below the file browser ("Selectable All Documents") lifts the
// filter. The check box comes from a 'DITL' item list added to the dialog's custom area.
#pragma once

#include <string>
#include <vector>

#include "Platform/PowerPlant/UNavServicesDialogs.h"

class CCustomFilterChooser : public UNavServicesDialogs::LFileChooser {
 public:
  // The check box titles, length-prefixed: English, and Japanese in Shift-JIS.
  static constexpr auto& sControlTextEn = "Selectable All Documents"_pstr;
  static constexpr auto& sControlTextJp =
      "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x8F\x91\x97\xDE\x82\xF0\x91\x49\x91\xF0\x89\xC2\x94\x5C"_pstr;

  // ditlID: the item list of the custom area; checkBoxIndex: the check box within it (from 1).
  CCustomFilterChooser(SInt16 ditlID, SInt32 checkBoxIndex);
  ~CCustomFilterChooser() override;

  using LFileChooser::AskOpenFile;

  // One file (multiple selection off): true when the user chose one, with its specification.
  bool AskOpenOneFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions, FSSpec& outSpec,
                      const FSSpec& defaultLocation, bool showAll);
  bool AskOpenOneFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions, FSSpec& outSpec,
                      bool showAll);
  // True when the user chose, false when cancelled; other errors of Navigation Services are thrown. With
  // both lists empty every file is listed and there is no check box. Extensions carry their dot (".mql").
  bool AskOpenFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                   const FSSpec& defaultLocation, bool showAll);
  bool AskOpenFile(const std::vector<OSType>& types, const std::vector<std::string>& extensions, bool showAll);

  // Whether the file or folder is listed (the object filter; callBackUD is the chooser).
  static Boolean FilterProc(AEDesc* item, void* info, void* callBackUD, NavFilterModes filterMode);
  // The dialog's event procedure (callbackData is the chooser); no exception leaves it.
  static void EventProc(NavEventCallbackMessage message, NavCBRecPtr navCBRec, void* callbackData);
  // Whether the name ends with the extension, letter case ignored; or, from the name's last ".", whether it
  // starts with the extension exactly ("song.midi" has ".mid"). Both length-prefixed.
  static bool IsEqualExt(const unsigned char* name, const unsigned char* extension);

  bool IsShowAll() const { return mShowAll; }
  bool IsJapanese() const { return mJapanese; }

 protected:
  virtual void HandleNavEvent(NavEventCallbackMessage message, NavCBRecPtr navCBRec);
  virtual void HandleMacEvent(EventRecord& eventRecord);
  virtual void LayoutControl(NavCBRecPtr navCBRec);
  virtual void UpdateControl(NavCBRecPtr navCBRec);

 private:
  bool RunFiltered(const std::vector<OSType>& types, const std::vector<std::string>& extensions,
                   const FSSpec* defaultLocation, bool showAll);
  bool IsListed(const FSSpec& spec, const NavFileOrFolderInfo* info) const;
  void ToggleShowAll(NavCBRecPtr navCBRec);
  DialogItemIndex CheckBoxItem(NavCBRecPtr navCBRec) const;

  SInt16 mDitlID;
  SInt32 mCheckBoxIndex;
  bool mJapanese;
  Handle mDitlH = nullptr;
  std::vector<UInt32> mFileTypes;
  std::vector<std::string> mExtensions;
  bool mShowAll = false;
};
