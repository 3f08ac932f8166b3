/*
 * Creates the shared domain on first use and supplies its fixed names and device checks.
 */
#include "librarian/model/Domain.h"

#include "Zub/FrameWork/ZubMidiDevice.h"

CDomain& Domain() {
  // Made by the first call, which C++ guards against concurrent threads.
  static CDomain domain;
  return domain;
}

CDomain::CDomain() { InitializeTextCodeTable(); }

CDomain::~CDomain() = default;

const std::string& CDomain::GetCompanyName() {
  static const std::string name = "VARN";
  return name;
}

const std::string& CDomain::GetTargetName() {
  static const std::string name = "KZ-500";
  return name;
}

const std::string& CDomain::GetDeviceName() {
  static const std::string name = GetCompanyName() + " " + GetTargetName();
  return name;
}

const std::string& CDomain::GetInitialDataFileName() {
  static const std::string name = "InitialData.mql";
  return name;
}

const std::string& CDomain::GetDataFileExtensionName() {
  static const std::string name = ".mql";
  return name;
}

void CDomain::Initialize() {
  // This function casts to the class of the reader it was set with, so it goes together with that
  // reader.
  mReaderSmfMode = nullptr;
  mReader.reset();
  mWriter.reset();
}

bool CDomain::CheckMidiDeviceSetting() const { return !MidiInDevices().empty() && !MidiOutDevices().empty(); }
