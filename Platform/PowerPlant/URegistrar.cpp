/*
 * Keeps one table from class ID to creator function and makes objects by looking an ID up in it.
 * Registering and unregistering change the table and CreateObject only reads it, so a class has to
 * be registered before a stream that names its ID is read.
 */
#include "Platform/PowerPlant/URegistrar.h"

#include <map>

#include "Platform/PowerPlant/LKeyScrollAttachment.h"
#include "Platform/PowerPlant/LScrollerView.h"
#include "Platform/PowerPlant/LUndoer.h"
#include "Platform/PowerPlant/LWindow.h"

namespace {

// The table is built at the first call, so static initialisers elsewhere can register classes in
// whatever order they run.
std::map<ClassIDT, URegistrar::ClassCreatorFunc>& Creators() {
  static std::map<ClassIDT, URegistrar::ClassCreatorFunc> creators;
  return creators;
}

}  // namespace

void URegistrar::RegisterClass(ClassIDT classID, ClassCreatorFunc creator) {
  if (creator) {
    Creators()[classID] = creator;
  } else {
    // A null creator removes the ID, so the table holds no null pointer and CreateObject can call
    // what it finds without a test.
    Creators().erase(classID);
  }
}

void URegistrar::UnregisterClass(ClassIDT classID) { Creators().erase(classID); }

Boolean URegistrar::IsRegistered(ClassIDT classID) { return Creators().count(classID) != 0; }

SCreatedObject URegistrar::CreateObject(ClassIDT classID, LStream* stream) {
  const auto found = Creators().find(classID);
  if (found == Creators().end()) return SCreatedObject{};
  return found->second(stream);
}

void URegistrar::RegisterStandardClasses() {
  RegisterClass<LPane>();
  RegisterClass<LView>();
  RegisterClass<LWindow>();
  RegisterClass<LScrollerView>();
  RegisterClass<LKeyScrollAttachment>();
  RegisterClass<LUndoer>();
}
