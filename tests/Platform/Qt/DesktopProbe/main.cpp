// A small program on the window layer that the desktop tests start as a real process: it becomes the one
// running program or hands its files over, logs every Apple event it gets, and ends after a given number.
//
//   KZ_PROBE_NAME    the socket's name
//   KZ_PROBE_LOG     the log: one line per event ("odoc <path>;<path>;", "rapp", ...)
//   KZ_PROBE_EVENTS  how many events end it (default 1); a termination signal is one ("signal <number>")
//   KZ_PROBE_SIGNALS "none": no termination handler; "removed": one installed and removed again
//   KZ_PROBE_LOOK    set: prints "look <style> <window> <base> <text>" (the colours in hex) and ends
// It prints "running" once it listens, "handed over" when its files went to another.
#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Platform/Toolbox/AppleEvents.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/WindowLayer/SingleInstance.h"
#include "Platform/WindowLayer/TerminationSignals.h"

namespace {

int gLeft = 1;

void Log(const std::string& line) {
  std::ofstream log(std::getenv("KZ_PROBE_LOG"), std::ios::app);
  log << line << '\n';
}

void Count() {
  if (--gLeft <= 0) QuitApplicationEventLoop();
}

OSErr OpenDocuments(const AppleEvent* event, AppleEvent*, SRefCon) {
  AEDescList list;
  std::string line = "odoc ";
  if (AEGetParamDesc(event, keyDirectObject, typeAEList, &list) == noErr) {
    long count = 0;
    AECountItems(&list, &count);
    for (long i = 1; i <= count; ++i) {
      FSSpec spec;
      FSRef ref;
      UInt8 path[1024] = {};
      if (AEGetNthPtr(&list, i, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr) == noErr &&
          FSpMakeFSRef(&spec, &ref) == noErr && FSRefMakePath(&ref, path, sizeof path) == noErr) {
        line += reinterpret_cast<const char*>(path);
        line += ';';
      }
    }
    AEDisposeDesc(&list);
  }
  Log(line);
  Count();
  return noErr;
}

OSErr Reopen(const AppleEvent*, AppleEvent*, SRefCon) {
  Log("rapp");
  Count();
  return noErr;
}

void Terminate(int signalNumber, void*) {
  Log("signal " + std::to_string(signalNumber));
  Count();
}

OSStatus Announced(EventHandlerCallRef, EventRef event, void*) { return AEProcessEvent(event); }

}  // namespace

int main(int argc, char** argv) {
  const char* name = std::getenv("KZ_PROBE_NAME");
  if (name == nullptr || std::getenv("KZ_PROBE_LOG") == nullptr) return 2;
  if (const char* events = std::getenv("KZ_PROBE_EVENTS")) gLeft = std::atoi(events);
  switch (BecomeSingleInstance(name, argc, argv)) {
    case ESingleInstance::HandedOver: std::printf("handed over\n"); return 0;
    case ESingleInstance::Failed: std::printf("failed\n"); return 3;
    case ESingleInstance::Running: break;
  }
  if (std::getenv("KZ_PROBE_LOOK") != nullptr) {
    const QPalette palette = QApplication::palette();
    const auto hex = [&palette](QPalette::ColorRole role) { return palette.color(role).name().mid(1).toStdString(); };
    std::printf("look %s %s %s %s\n", QApplication::style()->name().toLower().toStdString().c_str(),
                hex(QPalette::Window).c_str(), hex(QPalette::Base).c_str(), hex(QPalette::Text).c_str());
    return 0;
  }
  AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, OpenDocuments, nullptr, false);
  AEInstallEventHandler(kCoreEventClass, kAEReopenApplication, Reopen, nullptr, false);
  const EventTypeSpec announced{kEventClassAppleEvent, kEventAppleEventReceived};
  InstallEventHandler(GetApplicationEventTarget(), Announced, 1, &announced, nullptr, nullptr);
  const char* signalChoice = std::getenv("KZ_PROBE_SIGNALS");
  const std::string signalMode = signalChoice != nullptr ? signalChoice : "";
  if (signalMode != "none") InstallTerminationHandler(Terminate, nullptr);
  if (signalMode == "removed") InstallTerminationHandler(nullptr, nullptr);
  std::printf("running\n");
  std::fflush(stdout);
  RunCurrentEventLoop(60.0);
  EndSingleInstance();
  return gLeft <= 0 ? 0 : 4;
}
