// The framework's MIDI system: the application's numbered in ports and out ports, the in-port action table
// that routes received data into the input queues, and the one current system.
#pragma once

#include <mutex>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

class CMacMidiInDevice;
class CMacMidiOutDevice;
class CMidiInQueue;
struct OpaqueMenuRef;

class CMidiOperation {
 public:
  // Flags of an action entry.
  enum : UInt32 {
    kActionQueue = 1u << 0,  // a queue is attached
    kActionThru = 1u << 1,   // soft thru is on
  };

  struct SMidiInAction {
    UInt32 flags = 0;
    bool enabled = false;
    CMidiInQueue* queue = nullptr;  // not owned
    SInt32 thruPort = -1;
  };

  // Must run before a system is constructed: its tables take their sizes from the counts. The name is cut to
  // 32 characters.
  static void Initialize(unsigned long signature, const unsigned char* name, unsigned long ins, unsigned long outs);
  static void Uninitialize();

  // Releases the former system and gives the hardware 16 ticks before the new one is set up.
  static void SetCurrent(CMidiOperation* op);
  static CMidiOperation* GetCurrent() { return sCurrentOperation; }

  // Ports outside the in-port count are ignored.
  static void SetInportEnabled(long port, bool enabled);
  static bool IsInportEnabled(long port);
  static void SetMidiInQueue(long port, CMidiInQueue* queue);
  // -1 switches the soft thru off.
  static void SetThruPort(long inPort, long outPort);
  // Detaches the queue from every in port; no insert into it runs or starts afterwards.
  static void MidiInQueueDied(CMidiInQueue* queue);

  static OSType GetCurrentClassID();
  // Length-prefixed.
  static const unsigned char* GetCurrentSystemName();

  static OSType GetAppSignature() { return sAppSignature; }
  static const unsigned char* GetAppIdentifier() { return sAppIdentifier; }
  static unsigned long GetInportCounts() { return sInportCounts; }
  static unsigned long GetOutportCounts() { return sOutportCounts; }
  // A copy of one entry of the action table (a default entry for a port out of range).
  static SMidiInAction GetMidiInAction(long port);

  // Guards the action table, every insert into a queue and what a system's input path reads; the read
  // thread holds it for one packet list at a time.
  static std::mutex& InportLock();

  CMidiOperation() = default;
  // Stops being the current system.
  virtual ~CMidiOperation();
  CMidiOperation(const CMidiOperation&) = delete;
  CMidiOperation& operator=(const CMidiOperation&) = delete;

  virtual OSType GetClassID() const;
  // Length-prefixed.
  virtual const unsigned char* GetSystemName() const;
  // 0 on success.
  virtual long Setup();
  // Every attached queue stops watching.
  virtual void Release();
  virtual bool IsSystemAvailable() const;
  virtual bool ValidInport(long port) const;
  virtual bool ValidOutport(long port) const;
  virtual bool LoadPreference();
  virtual void SavePreference();
  virtual long DoSystemSetting(long selector, void* data);
  virtual void Resume();
  virtual void Suspend();
  // The device popup menu of a port, owned by the caller, and the item to select; none by default.
  virtual OpaqueMenuRef* CreateOutportDeviceMenu(long /*port*/, short& /*selected*/) { return nullptr; }
  virtual OpaqueMenuRef* CreateInportDeviceMenu(long /*port*/, short& /*selected*/) { return nullptr; }
  virtual void SelectOutportDeviceMenu(long port, short item);
  virtual void SelectInportDeviceMenu(long port, short item);
  virtual long SendMidiMsg(long port, const unsigned char* bytes, long length);
  virtual long SendSysxMsg(long port, const unsigned char* bytes, long length);
  // The device of that port, registered with the framework, or null.
  virtual CMacMidiInDevice* CreateMidiInDevice(int port) = 0;
  virtual CMacMidiOutDevice* CreateMidiOutDevice(int port) = 0;
  virtual void PreSettingDevice();

  bool IsAvailable() const { return mAvailable; }

 protected:
  static bool IsInport(long port) { return port >= 0 && static_cast<unsigned long>(port) < sInportCounts; }
  static bool IsOutport(long port) { return port >= 0 && static_cast<unsigned long>(port) < sOutportCounts; }
  // The entry of an in port, null when there is none; the caller holds the in-port lock.
  static const SMidiInAction* FindAction(long port) {
    return IsInport(port) && static_cast<std::size_t>(port) < sMidiInAction.size()
               ? &sMidiInAction[static_cast<std::size_t>(port)]
               : nullptr;
  }

  bool mAvailable = false;

 private:
  static inline OSType sAppSignature = 0;
  static inline Str32 sAppIdentifier = {};
  static inline unsigned long sInportCounts = 0;
  static inline unsigned long sOutportCounts = 0;
  static inline std::vector<SMidiInAction> sMidiInAction;
  static inline CMidiOperation* sCurrentOperation = nullptr;
};
