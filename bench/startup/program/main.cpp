// The program as its main starts it (preference file, application object, its event loop), on the platform
// and MIDI driver the environment names, saying "shown" on its standard output once the main window is shown
// and drawn, then quitting as the Quit command does.
#include <cstdio>
#include <memory>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/WindowLayer/Menus.h"
#include "Platform/WindowLayer/SingleInstance.h"
#include "librarian/app/LibrarianApp.h"
#include "librarian/app/MainWindow.h"
#include "tools/emulated_unit/EmulatedUnitAttach.h"

namespace {

constexpr auto& kPreferenceFileName = "KZ-500 Librarian Prefs"_pstr;

void WatchForMainWindow(EventLoopTimerRef timer, void* userData) {
  auto* const application = static_cast<CLibrarianApp*>(userData);
  CMainWindow* const main = application->GetMainWindow();
  if (main == nullptr || !main->IsVisible()) return;
  RemoveEventLoopTimer(timer);
  // Its first drawing is waiting in the queue.
  DispatchPendingEvents();
  std::puts("shown");
  std::fflush(stdout);
  application->DoQuit(kAENo);
}

}  // namespace

int main(int argc, char** argv) {
  if (BecomeSingleInstance("kz500-librarian", argc, argv) != ESingleInstance::Running) return 1;
  const std::unique_ptr<KZTool::CEmulatedUnit> emulatedUnit = KZTool::AttachEmulatedUnitIfAsked();
  StPreference preferences(kPreferenceFileName, CLibrarianApp::kCreator, FourCC("pref"));
  SetApplicationMenuName("KZ-500 Librarian");
  CLibrarianApp application;
  EventLoopTimerRef timer = nullptr;
  InstallEventLoopTimer(GetMainEventLoop(), 0, kEventDurationMillisecond, NewEventLoopTimerUPP(WatchForMainWindow),
                        &application, &timer);
  application.Run();
  return 0;
}
