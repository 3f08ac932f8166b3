// Observers of the MIDI system, kept in a list in order of construction.
#pragma once

class CMidiSystemWatcher {
 public:
  CMidiSystemWatcher();
  virtual ~CMidiSystemWatcher();
  CMidiSystemWatcher(const CMidiSystemWatcher&) = delete;
  CMidiSystemWatcher& operator=(const CMidiSystemWatcher&) = delete;

  virtual void HandleMessage(unsigned long message, long value, void* data) = 0;

  // Every watcher in list order.
  static void NotifyMessage(unsigned long message, long value, void* data);

 private:
  static inline CMidiSystemWatcher* sWatchers = nullptr;

  CMidiSystemWatcher* mNext = nullptr;
};
