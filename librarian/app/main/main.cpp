// The program's entry: the preference file is loaded before the application object exists and written back
// after it is gone, also when an exception ends the program.
#include <memory>
#include <new>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/Menus.h"
#include "librarian/app/LibrarianApp.h"

namespace {

constexpr unsigned char kPreferenceFileName[] = "\x16KZ-500 Librarian Prefs";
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

}  // namespace

int main(int argc, char** argv) {
  sMemoryReserve = std::make_unique<char[]>(kMemoryReserve);
  std::set_new_handler(&ReleaseMemoryReserve);

  StPreference preferences(kPreferenceFileName, CLibrarianApp::kCreator, kPreferenceFileType);
  SetApplicationMenuName("KZ-500 Librarian");
  CLibrarianApp application;
  application.SetLaunchArguments(argc, argv);
  application.Run();
  return 0;
}
