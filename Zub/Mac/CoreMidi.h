// The MIDI system on CoreMIDI: one client with one input port and one output port, a wrapper for every source
// and destination, and the tables that bind the application's numbered ports to endpoints by unique ID
// (0 no device, -1 a remembered device that is absent).
//
// Everything runs on the main thread except the input path (InportHook down to PostInportQueue), which runs
// on the read thread under the in-port lock.
#pragma once

#include <string>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/Mac/MidiOperation.h"

class CZubMidiIn;
class CZubMidiOut;

class CCoreMidi : public CMidiOperation {
 public:
  static constexpr OSType kClassID = FourCC("OMS_");
  // The send buffer of one packet list, headers included.
  static constexpr unsigned long kPacketListSize = 1024;
  // Pending text codes of a destination.
  static constexpr SInt32 kTextNone = -1;
  static constexpr SInt32 kTextDisconnected = ZubMessageDisconnected;
  static constexpr SInt32 kTextReconnected = ZubMessageReconnected;

  class CPort {
   public:
    explicit CPort(MIDIEndpointRef endpoint) : mEndpoint(endpoint) {}
    virtual ~CPort() = default;
    CPort(const CPort&) = delete;
    CPort& operator=(const CPort&) = delete;

    MIDIEndpointRef GetEndpoint() const { return mEndpoint; }
    // The endpoint's unique ID, 0 when it cannot be read.
    SInt32 GetUniqueID() const;
    std::string GetName() const;

   protected:
    MIDIEndpointRef mEndpoint;
  };

  // A destination.
  class COutPort : public CPort {
   public:
    using CPort::CPort;
    bool SendMidi(MIDIPortRef port, const MIDIPacketList* list);
    bool SendMidi(MIDIPortRef port, const unsigned char* bytes, unsigned long length);
    // Shows the pending text, if any, in the timed message window and forgets it.
    void SynchronousHandleError();

    SInt32 mTextCode = kTextNone;
  };

  // A source.
  class CInPort : public CPort {
   public:
    using CPort::CPort;
    bool Connect(MIDIPortRef port, long index);
    bool Disconnect(MIDIPortRef port);

    // The in port it is connected to, -1 none; under the in-port lock.
    SInt32 mInport = -1;
  };

  struct SOutPortInfo {
    SInt32 uniqueID = 0;
    COutPort* port = nullptr;
  };
  struct SInPortInfo {
    SInt32 uniqueID = 0;
    CInPort* port = nullptr;
    bool insideSysex = false;  // only the input path uses it
  };

  // Enumerates the endpoints; CMidiOperation::Initialize must have run.
  CCoreMidi();
  ~CCoreMidi() override;

  // False, with no endpoints, when there is no MIDI device at all.
  bool Initialize();
  void Uninitialize();
  // Enumerates again without the device test; only while released, and the ports must be bound again after.
  void UpdateDevices();

  OSType GetClassID() const override;
  const unsigned char* GetSystemName() const override;
  long Setup() override;
  void Release() override;
  bool IsSystemAvailable() const override;
  bool ValidInport(long port) const override;
  bool ValidOutport(long port) const override;
  bool LoadPreference() override;
  void SavePreference() override;
  void Resume() override;
  void Suspend() override;
  // Item 1 is the entry for no device, then the sources (destinations) in list order, then the port's saved
  // device when it is absent, marked " (Unconnected)".
  OpaqueMenuRef* CreateOutportDeviceMenu(long port, short& selected) override;
  OpaqueMenuRef* CreateInportDeviceMenu(long port, short& selected) override;
  void SelectOutportDeviceMenu(long port, short item) override;
  void SelectInportDeviceMenu(long port, short item) override;
  // -1 when unavailable or the port is out of range; 0 otherwise, whether or not anything was sent.
  long SendMidiMsg(long port, const unsigned char* bytes, long length) override;
  long SendSysxMsg(long port, const unsigned char* bytes, long length) override;
  CMacMidiInDevice* CreateMidiInDevice(int port) override;
  CMacMidiOutDevice* CreateMidiOutDevice(int port) override;
  // Rebuilds wrappers, client and ports and reloads the bindings when a notification came since the last time.
  void PreSettingDevice() override;

  // A copy of the device menu template with one item per endpoint of `list`; selected is the item of the
  // endpoint whose unique ID is `id`, else 1. Null when the system is not available; throws err_NilPointer
  // when the template is missing.
  virtual OpaqueMenuRef* CreateDeviceMenu(const std::vector<CPort*>& list, long id, short& selected);
  // True when the choice of `item` in a device menu over `list` changed `id`.
  virtual bool SelectDeviceMenu(const std::vector<CPort*>& list, long& id, short item);
  virtual void InportConnect();
  virtual void InportDisconnect();
  virtual void HandleAppHook(const MIDINotification* notification);
  // The read thread.
  virtual void HandleInportHook(const MIDIPacketList* list, CInPort* source);
  virtual void ThruInportMessage(const MIDIPacketList* list, short port);
  virtual void PostInportQueue(const MIDIPacketList* list, short port);

  static void AppHook(const MIDINotification* notification, void* refCon);
  static void InportHook(const MIDIPacketList* list, void* readRefCon, void* sourceRefCon);

  COutPort* EndpointToOutPort(MIDIEndpointRef endpoint) const;
  // Empty when the property cannot be read or is 256 bytes or longer.
  static std::string GetPortPropertyString(MIDIEndpointRef endpoint, MIDIPropertyID property);
  // 0 when the property cannot be read.
  static SInt32 GetPortPropertyInteger(MIDIEndpointRef endpoint, MIDIPropertyID property);
  void PortDispose();

  // Bindings.
  CInPort* UniqueIDToInPort(long id) const;
  COutPort* UniqueIDToOutPort(long id) const;
  CInPort* NameToInPort(const std::string& name) const;
  COutPort* NameToOutPort(const std::string& name) const;
  std::vector<std::string> GetInDevNames() const;
  std::vector<std::string> GetOutDevNames() const;
  static std::vector<std::string> GetValidDeviceNames(const std::vector<CPort*>& list);
  // "None" for 0; empty when no endpoint has the ID.
  std::string GetInPortDeviceName(long id) const;
  std::string GetOutPortDeviceName(long id) const;
  bool SetInPortInfo(int port, const std::string& name);
  bool SetInPortInfo(const CZubMidiIn& in, const std::string& name);
  bool SetOutPortInfo(int port, const std::string& name);
  bool SetOutPortInfo(const CZubMidiOut& out, const std::string& name);

  bool IsInportConnected() const { return mInportConnected; }
  bool IsSetupChanged() const { return mSetupChanged; }
  const std::vector<COutPort*>& GetDestinations() const { return mDestinations; }
  const std::vector<CInPort*>& GetSources() const { return mSources; }
  // Copies of a table entry (a default entry for a port out of range).
  SOutPortInfo GetOutPortInfo(long port) const;
  SInPortInfo GetInPortInfo(long port) const;
  MIDIClientRef GetClient() const { return mClient; }
  MIDIPortRef GetInputPort() const { return mInputPort; }
  MIDIPortRef GetOutputPort() const { return mOutputPort; }

 private:
  void DeleteWrappers();
  void EnumerateDestinations();
  void EnumerateSources();
  // Binds every remembered unique ID to its wrapper again.
  void BindPorts();
  void DisposePorts();
  long SendBytes(long port, const unsigned char* bytes, long length);
  void BindInPort(long port, SInt32 id);
  static std::vector<CPort*> AsPorts(const std::vector<COutPort*>& list);
  static std::vector<CPort*> AsPorts(const std::vector<CInPort*>& list);

  bool mInportConnected = false;
  bool mSetupChanged = false;
  std::vector<COutPort*> mDestinations;
  std::vector<CInPort*> mSources;
  std::vector<SOutPortInfo> mOutPortTable;
  std::vector<SInPortInfo> mInPortTable;
  MIDIClientRef mClient = 0;
  MIDIPortRef mInputPort = 0;
  MIDIPortRef mOutputPort = 0;
};
