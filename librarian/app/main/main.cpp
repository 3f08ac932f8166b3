// The program's entry: one running program per user; the preference file is loaded before the application
// object exists and written back after it is gone, also when an exception ends the program.
#include <memory>
#include <new>

#include "LibMac/Utility/Preference.h"
#include "Platform/WindowLayer/Menus.h"
#include "Platform/WindowLayer/SingleInstance.h"
#include "Platform/WindowLayer/TerminationSignals.h"
#include "librarian/app/LibrarianApp.h"
#include "tools/emulated_unit/EmulatedUnitAttach.h"

namespace {

constexpr const char* kInstanceName = "kz500-librarian";
constexpr auto& kPreferenceFileName = "KZ-500 Librarian Prefs"_pstr;
constexpr unsigned long kPreferenceFileType = FourCC("pref");
constexpr std::size_t kMemoryReserve = 20000;

// A reserve given back the first time memory runs out, so that the program can still save and quit.
std::unique_ptr<char[]> sMemoryReserve;

void ReleaseMemoryReserve() {
  if (sMemoryReserve) {
    sMemoryReserve.reset();
  } else {
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
  }
}

// SIGINT and SIGTERM end the program as its Quit command does, asking about unsaved documents.
void QuitOnSignal(int, void* refCon) { static_cast<CLibrarianApp*>(refCon)->ObeyCommand(cmd_Quit, nullptr); }

}  // namespace

int main(int argc, char** argv) {
  switch (BecomeSingleInstance(kInstanceName, argc, argv)) {
    case ESingleInstance::Running: break;
    case ESingleInstance::HandedOver: return 0;
    case ESingleInstance::Failed: return 1;
  }
  sMemoryReserve = std::make_unique<char[]>(kMemoryReserve);
  std::set_new_handler(&ReleaseMemoryReserve);

  const std::unique_ptr<KZTool::CEmulatedUnit> emulatedUnit = KZTool::AttachEmulatedUnitIfAsked();
  StPreference preferences(kPreferenceFileName, CLibrarianApp::kCreator, kPreferenceFileType);
  SetApplicationMenuName("KZ-500 Librarian");
  CLibrarianApp application;
  InstallTerminationHandler(&QuitOnSignal, &application);
  application.SetLaunchArguments(argc, argv);
  application.Run();
  InstallTerminationHandler(nullptr, nullptr);
  return 0;
}
