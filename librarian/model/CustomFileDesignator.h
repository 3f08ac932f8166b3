// The save dialog of the application: the class library's file designator with a proposed name and the
// folder it starts in.
#pragma once

#include "Platform/PowerPlant/UNavServicesDialogs.h"

class CCustomFileDesignator : public UNavServicesDialogs::LFileDesignator {
 public:
  using LFileDesignator::AskDesignateFile;

  // Runs the dialog in the folder of `location` with the proposed name (at most 255 characters): true when
  // the user confirmed a file, false when cancelled; other errors of Navigation Services are thrown.
  bool AskDesignateFile(const unsigned char* name, const FSSpec& location);
  // The same for a file of `fileType`, with Navigation Services' option flags (the type popup stays hidden
  // unless stationery is allowed); on confirmation gives the file and whether it replaces an existing one.
  bool AskSaveFile(const unsigned char* name, unsigned long fileType, FSSpec& outSpec, bool& outReplacing,
                   const FSSpec& location, unsigned long flags);
};
