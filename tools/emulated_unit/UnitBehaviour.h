// How the emulated unit answers: as a KZ-500 does, or with one of the faults a transfer must survive.
#pragma once

#include <cstddef>
#include <set>

#include "Platform/Toolbox/MacTypes.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace KZTool {

struct SUnitBehaviour {
  // The unit's own device ID: it takes requests and data sets for this ID only (identity requests also for
  // the broadcast ID 7FH).
  UInt8 deviceId = 0x10;
  // Answers the identity request at all.
  bool answerIdentity = true;
  // Family code in the identity reply; anything but 60 02 is a unit of another family.
  UInt8 family[2] = {kFamilyCode[0], kFamilyCode[1]};
  // Answers data requests at all.
  bool answerDataRequests = true;
  // Its answers carry replyDeviceId instead of the ID it listens to.
  bool replyWithOtherDeviceId = false;
  UInt8 replyDeviceId = 0x11;
  // Every DT1 it sends carries a checksum that is off by one.
  bool wrongChecksum = false;
  // The DT1 messages of an answer (0 is the first) that it leaves out.
  std::set<int> droppedDataSets;
  // Data bytes per DT1 of an answer.
  std::size_t dataSetSize = 242;
  // When not 0, every message it sends goes out in packets of at most this many bytes, and so many packets
  // share one packet list (a list never holds more than one message).
  std::size_t packetBytes = 0;
  std::size_t packetsPerList = 1;
  // Its answers go out as fast as the driver takes them, with no time on a cable at all (a unit on USB).
  bool fullSpeed = false;

  UInt8 ReplyDeviceId() const { return replyWithOtherDeviceId ? replyDeviceId : deviceId; }
};

}  // namespace KZTool
