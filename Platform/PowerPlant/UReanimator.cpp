/*
 * Builds a tree of panes and commanders from a tagged stream. ReadObjects copies a resource into
 * memory, ObjectsFromStream runs a CStreamReader over it, and a root that is a pane then gets
 * FinishCreate. Nesting reaches the objects through shared defaults: before an object is created,
 * the reader sets the default view, commander and attachable from the containers open at that
 * point. StCreationDefaults holds the values found at the start and puts them back on leaving,
 * also when an exception passes. The first object read is the root that is returned.
 */
#include "Platform/PowerPlant/UReanimator.h"

#include <memory>
#include <vector>

#include "Platform/PowerPlant/LAttachment.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/Toolbox/Resources.h"

namespace {

constexpr SInt16 kStreamVersion = 2;
constexpr OSType kObjectTag = FourCC("objd");
constexpr OSType kBeginTag = FourCC("begs");
constexpr OSType kEndSubTag = FourCC("ends");
constexpr OSType kEndStreamTag = FourCC("end.");

// The defaults of object creation, restored whatever happens.
class StCreationDefaults {
 public:
  StCreationDefaults()
      : mView(LPane::GetDefaultView()),
        mCommander(LCommander::GetDefaultCommander()),
        mAttachable(LAttachable::GetDefaultAttachable()) {}
  ~StCreationDefaults() {
    LPane::SetDefaultView(mView);
    LCommander::SetDefaultCommander(mCommander);
    LAttachable::SetDefaultAttachable(mAttachable);
  }
  StCreationDefaults(const StCreationDefaults&) = delete;
  StCreationDefaults& operator=(const StCreationDefaults&) = delete;

  LView* View() const { return mView; }
  LCommander* Commander() const { return mCommander; }

 private:
  LView* mView;
  LCommander* mCommander;
  LAttachable* mAttachable;
};

class CStreamReader {
 public:
  CStreamReader(LStream& stream, const StCreationDefaults& defaults) : mStream(stream), mDefaults(defaults) {}

  SCreatedObject Read() {
    try {
      ReadAll();
    } catch (...) {
      // A failure before the first object was made leaves no root to destroy.
      if (mRoot.destroy) mRoot.destroy(mRoot);
      throw;
    }
    return mRoot;
  }

 private:
  // In the sequence objd A, begs, objd B, ends, objd C, end. the root is A, B is made inside A,
  // and C gets the outer defaults because the stack is empty again.
  void ReadAll() {
    SInt16 version = 0;
    mStream >> version;
    if (version != kStreamVersion) throw err_AssertFailed;
    for (;;) {
      const OSType tag = mStream.ReadOSType();
      if (tag == kEndStreamTag) return;
      if (tag == kObjectTag) {
        ReadObject();
      } else if (tag == kBeginTag) {
        // A begs tag opens the object read last, so one must exist.
        if (!mLast) throw err_AssertFailed;
        mContainers.push_back(mLast);
      } else if (tag == kEndSubTag) {
        if (mContainers.empty()) throw err_AssertFailed;
        mContainers.pop_back();
      } else {
        throw err_AssertFailed;
      }
    }
  }

  void ReadObject() {
    SInt32 length = 0;
    mStream >> length;
    // The length includes the four bytes of the class ID: 20 means 16 bytes of data, and 4 an
    // object with none. The upper limit keeps a damaged length from allocating more than the
    // stream holds.
    if (length < 4 || length > mStream.GetLength() - mStream.GetMarker()) throw err_AssertFailed;
    const ClassIDT classID = mStream.ReadOSType();
    if (!URegistrar::IsRegistered(classID)) throw err_AssertFailed;

    PrepareDefaults();
    // The object may read no further than its own data.
    std::vector<UInt8> data(static_cast<std::size_t>(length - 4));
    if (!data.empty()) mStream.ReadBlock(data.data(), static_cast<SInt32>(data.size()));
    LDataStream objectData(data.data(), static_cast<SInt32>(data.size()));
    SCreatedObject made;
    try {
      made = URegistrar::CreateObject(classID, &objectData);
    } catch (ExceptionCode code) {
      // A read past the object's data: the resource and the class disagree.
      throw code == readErr ? err_AssertFailed : code;
    }
    if (!made) throw err_AssertFailed;
    // Unread data means the resource and the class disagree just as reading too far does, so it is
    // refused as well.
    if (objectData.GetMarker() != objectData.GetLength()) {
      made.destroy(made);  // it leaves its container on the way
      throw err_AssertFailed;
    }
    if (!mRoot) mRoot = made;
    // Shared because mLast moves on to the next object while mContainers may still hold this one.
    mLast = std::make_shared<SCreatedObject>(made);
  }

  // Searches from the innermost container outwards for the nearest view and the nearest commander,
  // separately: inside a view that is no commander, an object gets that view but a commander from
  // farther out. What is not found keeps its value from the start.
  void PrepareDefaults() {
    LView* view = mDefaults.View();
    LCommander* commander = mDefaults.Commander();
    LAttachable* attachable = nullptr;
    bool viewFound = false;
    bool commanderFound = false;
    for (auto c = mContainers.rbegin(); c != mContainers.rend(); ++c) {
      const SCreatedObject& container = **c;
      // Only the innermost container can be the attachable; when it is neither pane nor commander
      // the default is null, not an outer container.
      if (!attachable && c == mContainers.rbegin()) {
        if (container.pane) {
          attachable = container.pane;
        } else if (container.commander) {
          attachable = container.commander;
        }
      }
      if (!viewFound) {
        if (auto* containerView = dynamic_cast<LView*>(container.pane)) {
          view = containerView;
          viewFound = true;
        }
      }
      if (!commanderFound && container.commander) {
        commander = container.commander;
        commanderFound = true;
      }
    }
    LPane::SetDefaultView(view);
    LCommander::SetDefaultCommander(commander);
    LAttachable::SetDefaultAttachable(attachable);
  }

  LStream& mStream;
  const StCreationDefaults& mDefaults;
  SCreatedObject mRoot;
  std::shared_ptr<SCreatedObject> mLast;
  std::vector<std::shared_ptr<SCreatedObject>> mContainers;
};

}  // namespace

SCreatedObject UReanimator::ObjectsFromStream(LStream* stream) {
  const StCreationDefaults defaults;
  SCreatedObject root = CStreamReader(*stream, defaults).Read();
  // Put back before FinishCreate, so that anything created there does not land in the container
  // read last.
  LPane::SetDefaultView(defaults.View());
  LCommander::SetDefaultCommander(defaults.Commander());
  if (root.pane) {
    try {
      root.pane->FinishCreate();
    } catch (...) {
      root.destroy(root);
      throw;
    }
  }
  return root;
}

SCreatedObject UReanimator::ReadObjects(ResType resType, ResIDT resID) {
  Handle resource = GetResource(resType, resID);
  // GetResource can return null while ResError reports no error; resNotFound then serves as the
  // code.
  if (!resource) throw ExceptionCode(ResError() != noErr ? ResError() : OSErr(resNotFound));
  const Size size = GetHandleSize(resource);
  // With the bytes copied, the resource is released before any object is created, and an exception
  // during creation leaves no handle behind.
  std::vector<UInt8> bytes(*resource, *resource + size);
  ReleaseResource(resource);
  LDataStream stream(std::move(bytes));
  return ObjectsFromStream(&stream);
}
