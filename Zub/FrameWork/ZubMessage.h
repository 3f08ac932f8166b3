// The value classes in which MIDI messages travel: short (channel and system) messages, System Exclusive
// messages, and System Exclusive messages in the maker's address-mapped format (RQ1 data request, DT1 data set).
#pragma once

#include <array>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

class CZubAddress;
class CZubMidi;
class CZubTextOut;

// A channel, system common or real-time message of at most three bytes, packed into one 32-bit value:
// bits 0-7 status, 8-15 data 1, 16-23 data 2.
class CZubShortMessage {
 public:
  // A status value: a byte from 80H up. Below F0H the low four bits are the channel.
  enum EStatus : unsigned char {
    StatusNoteOff = 0x80,
    StatusNoteOn = 0x90,
    StatusPolyPressure = 0xA0,
    StatusControlChange = 0xB0,
    StatusProgramChange = 0xC0,
    StatusChannelPressure = 0xD0,
    StatusPitchBend = 0xE0,
    StatusSystemExclusive = 0xF0,
    StatusTimeCode = 0xF1,
    StatusSongPosition = 0xF2,
    StatusSongSelect = 0xF3,
    StatusTuneRequest = 0xF6,
    StatusEndOfExclusive = 0xF7,
    StatusTimingClock = 0xF8,
    StatusStart = 0xFA,
    StatusContinue = 0xFB,
    StatusStop = 0xFC,
    StatusActiveSensing = 0xFE,
    StatusSystemReset = 0xFF
  };

  CZubShortMessage() = default;
  CZubShortMessage(unsigned char status, unsigned char data1, unsigned char data2);
  CZubShortMessage(unsigned char statusKind, unsigned char channel, unsigned char data1, unsigned char data2);
  explicit CZubShortMessage(const std::vector<unsigned char>& bytes);

  void SetMessage(unsigned char status, unsigned char data1, unsigned char data2);
  void SetMessage(unsigned char statusKind, unsigned char channel, unsigned char data1, unsigned char data2);
  void SetMessage(const std::vector<unsigned char>& bytes);

  // The bytes on the wire: 0 to 3 of them, as many as the status calls for.
  std::vector<unsigned char> GetMessage() const;
  void GetMessage(unsigned char& status, unsigned char& data1, unsigned char& data2) const;
  // The channel is left untouched for a system status (F0H to FFH).
  void GetMessage(unsigned char& statusKind, unsigned char& channel, unsigned char& data1, unsigned char& data2) const;
  void GetStatus(unsigned char& statusKind, unsigned char& channel) const;

  unsigned char Get1st() const { return static_cast<unsigned char>(mMessage >> 8); }
  unsigned char Get2nd() const { return static_cast<unsigned char>(mMessage >> 16); }

  void SetMessageData(UInt32 value) { mMessage = value; }
  UInt32 GetMessageData() const { return mMessage; }

  // These OR into the value and clear nothing.
  void SetStatus(unsigned char statusKind, unsigned char channel);
  void Set1st(unsigned char data, bool toStatus = false);
  void Set2nd(unsigned char data, bool toFirst = false);

  // Bytes on the wire for a status byte: 3, 2, 1, or 0 below 80H.
  static long MessageLength(unsigned char status);

 private:
  UInt32 mMessage = 0;
};

// One System Exclusive frame: F0H, manufacturer ID, data bytes below 80H, F7H. A new one is F0H 00H F7H.
class CZubLongMessage {
 public:
  CZubLongMessage();
  // Virtual, so that a Mavrel message can be deleted through a pointer to its base.
  virtual ~CZubLongMessage() = default;
  CZubLongMessage(const CZubLongMessage&) = default;
  CZubLongMessage& operator=(const CZubLongMessage&) = default;
  CZubLongMessage(CZubLongMessage&&) = default;
  CZubLongMessage& operator=(CZubLongMessage&&) = default;

  virtual void Initialize();
  // Takes the bytes only when they form a valid frame; otherwise leaves the message as it is.
  virtual bool SetMessage(const std::vector<unsigned char>& bytes);
  // As SetMessage, but the bytes of a valid frame are exchanged with the message's: bytes receives the former
  // message. For a reader that fills one buffer after another.
  bool TakeMessage(std::vector<unsigned char>& bytes);

  void SetVenderId(unsigned char id);
  // F0H, the current manufacturer ID, the bytes unchecked, F7H.
  void SetData(const std::vector<unsigned char>& data);

  const std::vector<unsigned char>& GetMessage() const { return mMessage; }

  // Hexadecimal listing, 16 bytes a row.
  void Dump(CZubTextOut& out) const;

  static bool IsValidFrame(const std::vector<unsigned char>& bytes);

  // Manufacturer IDs of the universal messages.
  static constexpr unsigned char kUniversalNonRealTime = 0x7E;
  static constexpr unsigned char kUniversalRealTime = 0x7F;

 protected:
  std::vector<unsigned char> mMessage;
};

// A System Exclusive message in the maker's address-mapped format, with its six located fields.
class CZubMavrelMessage : public CZubLongMessage {
 public:
  enum EField {
    FieldDeviceId = 0,
    FieldModelId = 1,
    FieldCommand = 2,
    FieldAddress = 3,
    FieldData = 4,
    FieldCheckSum = 5,
    FieldCount = 6
  };

  // Checksum value meaning "no checksum": it can never be a 7-bit byte.
  static constexpr unsigned char kNoCheckSum = 0xFF;
  // The maker's manufacturer ID, which marks a frame of this format.
  static constexpr unsigned char kMakerId = 0x41;

  static inline const std::vector<unsigned char> sCommandRq1{0x11};
  static inline const std::vector<unsigned char> sCommandDt1{0x12};

  // Whether a received message must carry the receiver's model ID too.
  enum EModelCheck { CheckModelId, AnyModelId };

  CZubMavrelMessage();

  // A message to send to a unit: the identity's manufacturer, device and model IDs, the command, the address
  // in the identity's address size, the data, and the checksum.
  static CZubMavrelMessage Make(const CZubMidi& identity, const std::vector<unsigned char>& command,
                                const CZubAddress& address, const std::vector<unsigned char>& data);
  static CZubMavrelMessage MakeDt1(const CZubMidi& identity, const CZubAddress& address,
                                   const std::vector<unsigned char>& data);
  // The requested size travels in address digits.
  static CZubMavrelMessage MakeRq1(const CZubMidi& identity, const CZubAddress& address, long size);

  // F0H and the maker's ID: a frame to parse in this format.
  static bool IsMakerFrame(const std::vector<unsigned char>& bytes);
  // Of a parsed message: it carries the identity's manufacturer ID, its device ID (exactly: there is no
  // broadcast value) and, unless told otherwise, its model ID.
  bool IsFor(const CZubMidi& identity, EModelCheck model = CheckModelId) const;
  // Of a parsed message: a DT1 whose checksum is right.
  bool IsSoundDataSet() const;
  // Takes a received data set for a unit of the identity: a frame of the maker's that parses with the address
  // size, is for the identity and is a sound DT1. False drops it.
  bool ParseDataSet(const std::vector<unsigned char>& bytes, const CZubMidi& identity, long addressSize,
                    EModelCheck model = CheckModelId);

  void Initialize() override;
  // Validates a received message and locates its fields; the checksum is left for the caller to verify.
  virtual bool ParseMessage(const std::vector<unsigned char>& bytes, long addressSize);

  std::vector<unsigned char> Get(int index) const;
  void Set(int index, const std::vector<unsigned char>& bytes);

  long GetFieldOffset(int index) const;
  long GetFieldLength(int index) const;

  // Over the address and data fields; kNoCheckSum when both are empty.
  unsigned char CheckSum() const;
  void SetCheckSum();
  unsigned char GetCheckSum() const;

  // Address digits, then the data aligned under the column of their address.
  void Dump(CZubTextOut& out) const;

 private:
  struct SField {
    SInt32 offset;
    SInt32 length;
  };

  void ResetFields();

  std::array<SField, FieldCount> mFields{};
};
