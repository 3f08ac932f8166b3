// What a logical MIDI input hands the messages that pass its filter to: the receive side of a request engine.
#pragma once

class CZubLongMessage;
class CZubMavrelMessage;
class CZubShortMessage;

class IZubMidiReceiver {
 public:
  virtual ~IZubMidiReceiver() = default;
  // Each returns true when the message was taken as the answer to a pending request.
  virtual bool ReceiveMessage(const CZubMavrelMessage& message) = 0;
  virtual bool ReceiveMessage(const CZubLongMessage& message) = 0;
  virtual bool ReceiveMessage(const CZubShortMessage& message) = 0;

 protected:
  IZubMidiReceiver() = default;
  IZubMidiReceiver(const IZubMidiReceiver&) = default;
  IZubMidiReceiver& operator=(const IZubMidiReceiver&) = default;
};
