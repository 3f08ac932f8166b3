/*
 * Runs the Navigation Services save dialog with a proposed name and a starting folder. AskSaveFile
 * sets the file type and option flags before AskDesignateFile, which hands them to NavPutFile, and
 * takes the file and the replace flag from the reply only after a confirmation.
 */
#include "librarian/model/CustomFileDesignator.h"

#include <cstring>

#include "LibMac/PP/Supports/NavDialogSupport.h"
#include "Platform/PowerPlant/PPTypes.h"

namespace {

class StNavEventUPP {
 public:
  StNavEventUPP() : mProc(NewNavEventUPP(&UNavServicesDialogs::NavEventProc)) {}
  ~StNavEventUPP() { DisposeNavEventUPP(mProc); }
  StNavEventUPP(const StNavEventUPP&) = delete;
  StNavEventUPP& operator=(const StNavEventUPP&) = delete;
  NavEventUPP Get() const { return mProc; }

 private:
  NavEventUPP mProc;
};

}  // namespace

bool CCustomFileDesignator::AskDesignateFile(const unsigned char* name, const FSSpec& location) {
  const StNavEventUPP eventProc;

  Str255& saved = mNavOptions.savedFileName;
  std::memset(saved, 0, sizeof saved);
  if (name != nullptr) {
    // Byte 0 is the length, at most 255, so the text fits behind it in the 256-byte Str255.
    saved[0] = name[0];
    std::memcpy(saved + 1, name + 1, name[0]);
  }

  mNavReply.SetDefaultValues();
  SetDefaultLocation(location, false);
  AEDesc* const defaultLocation = NavDefaultLocation(mDefaultLocation, mSelectDefault, mNavOptions.dialogOptionFlags);

  OSErr error = noErr;
  {
    // The inner block ends the deactivation before an error is thrown below.
    const StDesktopDeactivator deactivated;
    error = NavPutFile(defaultLocation, &mNavReply.Get(), &mNavOptions, eventProc.Get(), mFileType, mFileCreator, this);
  }
  // Cancelling is no failure; the reply's validity then decides the result.
  if (error != noErr && error != userCanceledErr) {
    throw ExceptionCode(error);
  }
  return mNavReply.IsValid();
}

bool CCustomFileDesignator::AskSaveFile(const unsigned char* name, unsigned long fileType, FSSpec& outSpec,
                                        bool& outReplacing, const FSSpec& location, unsigned long flags) {
  SetFileType(static_cast<OSType>(fileType));
  NavDialogOptionFlags options = static_cast<NavDialogOptionFlags>(flags);
  if ((options & kNavAllowStationery) == 0) {
    options |= kNavNoTypePopup;
  }
  mNavOptions.dialogOptionFlags = options;
  if (!AskDesignateFile(name, location)) {
    // On cancelling, outSpec and outReplacing keep their values.
    return false;
  }
  GetFileSpec(outSpec);
  outReplacing = IsReplacing();
  return true;
}
