// The application's device reader: it keeps the MIDI input queues from draining themselves while one
// received data set is stored.
#pragma once

#include <functional>
#include <utility>

#include "librarian/model/Reader.h"

class CZubMidiInDevice;

class CAppReader : public AReader {
 public:
  // Suspends (true) or resumes (false) the input queue of one MIDI input device. The queues belong to the
  // platform's devices, which the owner knows and this model does not.
  using QueueSuspender = std::function<void(CZubMidiInDevice& device, bool suspend)>;

  CAppReader() = default;

  // Every registered input device's queue is suspended around the store and resumed afterwards.
  bool ReceiveMessage(const CZubMavrelMessage& message) override;
  using AReader::ReceiveMessage;

  void SetQueueSuspender(QueueSuspender suspender) { mQueueSuspender = std::move(suspender); }

 private:
  QueueSuspender mQueueSuspender;
};
