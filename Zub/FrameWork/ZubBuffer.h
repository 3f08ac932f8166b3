// The device-memory model as the MIDI classes see it: nested, named nodes with address ranges, and the
// manager that finds them by name. The framework defines only the interface; it has no model of its own.
#pragma once

#include <string>

#include "Zub/FrameWork/ZubName.h"

class CZubAddressRange;
class CZubMavrelMessage;
class CZubMidiOut;
class CZubTextOut;
class IZubBufferManager;
class IZubResourceManager;

class CZubBuffer {
 public:
  virtual std::string GetName() const = 0;
  // The range relative to the parent node.
  virtual CZubAddressRange GetAddressRange() const = 0;
  // Null at the root.
  virtual CZubBuffer* GetParent() const = 0;
  // Takes a received data set; true when the node's data changed.
  virtual bool ReceiveMessage(const CZubMavrelMessage& message) = 0;
  // Binds the node to the output that sends its data; false when another output holds it already.
  virtual bool BindMidiOut(CZubMidiOut* out) = 0;
  // The absolute name, ", " and the absolute address range.
  virtual void Dump(CZubTextOut& out) const;
  virtual void DumpAbsoluteName(CZubTextOut& out) const;

  CZubBuffer* RootStruct();
  const CZubBuffer* GetRootStruct() const;
  CZubAddressRange GetAbsoluteAddressRange() const;
  std::string GetAbsoluteName() const;

  // Null when there is no buffer manager.
  static CZubTextOut* GetMonitorOut();
  static IZubResourceManager* GetResourceManager();

  // The model's process-wide manager; not owned.
  static IZubBufferManager* sBufferManager;

 protected:
  CZubBuffer() = default;
  CZubBuffer(const CZubBuffer&) = default;
  CZubBuffer& operator=(const CZubBuffer&) = default;
  ~CZubBuffer() = default;
};

class IZubBufferManager {
 public:
  // A struct by name: the root structs, and the MIDI struct of an output.
  virtual CZubBuffer* FindStruct(const CZubName& name) = 0;
  // The MIDI struct of an input.
  virtual CZubBuffer* FindMidiStruct(const CZubName& name) = 0;
  // Sent one after the other when a root struct has taken a received message.
  virtual void StructReceived(CZubBuffer& rootStruct) = 0;
  virtual void StructChanged(CZubBuffer& rootStruct) = 0;
  // Makes the operator that turns the named message value into messages on out; false when it cannot.
  virtual bool CreateMidiMessageValueOperator(const CZubName& name, CZubMidiOut& out) = 0;
  virtual CZubTextOut* GetMonitorOut() const = 0;
  virtual IZubResourceManager* GetResourceManager() const = 0;

 protected:
  IZubBufferManager() = default;
  IZubBufferManager(const IZubBufferManager&) = default;
  IZubBufferManager& operator=(const IZubBufferManager&) = default;
  ~IZubBufferManager() = default;
};
