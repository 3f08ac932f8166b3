/*
 * Links watchers through their own mNext pointers, from one static head, so that a message sent
 * once goes to the watchers in the order they were made.
 */
#include "Zub/Mac/MidiSystemWatcher.h"

CMidiSystemWatcher::CMidiSystemWatcher() {
  CMidiSystemWatcher** link = &sWatchers;
  while (*link != nullptr) link = &(*link)->mNext;
  *link = this;
}

CMidiSystemWatcher::~CMidiSystemWatcher() {
  for (CMidiSystemWatcher** link = &sWatchers; *link != nullptr; link = &(*link)->mNext) {
    if (*link == this) {
      *link = mNext;
      // After the last watcher is taken out, *link is null, and the loop's step would read through
      // it.
      break;
    }
  }
}

void CMidiSystemWatcher::NotifyMessage(unsigned long message, long value, void* data) {
  for (CMidiSystemWatcher* watcher = sWatchers; watcher != nullptr;) {
    // Read first: a watcher may leave the list while it handles the message.
    CMidiSystemWatcher* const next = watcher->mNext;
    watcher->HandleMessage(message, value, data);
    watcher = next;
  }
}
