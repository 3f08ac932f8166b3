// The class registrar: which class a class ID of the view resources makes, and its stream constructor.
#pragma once

#include <type_traits>

#include "Platform/PowerPlant/PPTypes.h"

class LStream;
class LPane;
class LAttachment;
class LCommander;

// An object made from a stream, seen through each of the class library's bases it has.
struct SCreatedObject {
  LPane* pane = nullptr;
  LAttachment* attachment = nullptr;
  LCommander* commander = nullptr;
  // Deletes the object (whatever it is).
  void (*destroy)(const SCreatedObject&) = nullptr;
  explicit operator bool() const { return pane || attachment || commander; }
};

class URegistrar {
 public:
  using ClassCreatorFunc = SCreatedObject (*)(LStream* stream);

  // A later registration of the same ID replaces the former.
  static void RegisterClass(ClassIDT classID, ClassCreatorFunc creator);
  static void UnregisterClass(ClassIDT classID);
  static Boolean IsRegistered(ClassIDT classID);
  // The object of the class, read from the stream; an empty result for an unknown class ID.
  static SCreatedObject CreateObject(ClassIDT classID, LStream* stream);

  // Registers T under its class_ID (or the ID given) with T(LStream*) as creator.
  template <class T>
  static void RegisterClass(ClassIDT classID = T::class_ID) {
    RegisterClass(classID, &Create<T>);
  }

  template <class T>
  static SCreatedObject Create(LStream* stream) {
    T* object = new T(stream);
    SCreatedObject created;
    if constexpr (std::is_base_of_v<LPane, T>) created.pane = object;
    if constexpr (std::is_base_of_v<LAttachment, T>) created.attachment = object;
    if constexpr (std::is_base_of_v<LCommander, T>) created.commander = object;
    created.destroy = [](const SCreatedObject& made) {
      if constexpr (std::is_base_of_v<LPane, T>) {
        delete static_cast<T*>(made.pane);
      } else if constexpr (std::is_base_of_v<LAttachment, T>) {
        delete static_cast<T*>(made.attachment);
      } else {
        delete static_cast<T*>(made.commander);
      }
    };
    return created;
  }

  // The class library's own classes: LPane, LView, LWindow, LScrollerView, LKeyScrollAttachment, LUndoer.
  static void RegisterStandardClasses();
};
