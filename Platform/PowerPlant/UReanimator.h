// Makes panes, windows and attachments from view resources ('PPob' streams): objects with class IDs, their
// data, and begin/end markers around the objects inside each one.
//
// Each object is made by the class registrar from its class ID; its stream constructor reads its base
// class's data, then its own. While it is made, the default view is its container (the view it goes into),
// the default commander the nearest commander among its containers (else the caller's default commander)
// and the default attachable its container. After the whole stream, FinishCreate runs on the root pane,
// which finishes every pane inside it first.
//
// Errors throw: a missing resource its Resource Manager code; a bad stream, an unknown class ID or an object
// that read more or less than its data err_AssertFailed ("asrt"). What was made is deleted then.
#pragma once

#include "Platform/PowerPlant/LAttachment.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/URegistrar.h"

class UReanimator {
 public:
  // The objects of the resource; returns the root.
  static SCreatedObject ReadObjects(ResType resType, ResIDT resID);
  // The same from a stream positioned at the stream's version.
  static SCreatedObject ObjectsFromStream(LStream* stream);

  // The root as a T; when it is something else, everything is deleted and err_AssertFailed thrown.
  template <class T>
  static T* ReanimateObjects(ResType resType, ResIDT resID) {
    const SCreatedObject root = ReadObjects(resType, resID);
    T* object = nullptr;
    if (root.pane) object = dynamic_cast<T*>(root.pane);
    if (!object && root.commander) object = dynamic_cast<T*>(root.commander);
    if (!object && root.attachment) object = dynamic_cast<T*>(root.attachment);
    if (!object) {
      if (root.destroy) root.destroy(root);
      throw err_AssertFailed;
    }
    return object;
  }
};
