// The device writer: writes patches of a patch array to the unit as DT1 data sets of 242 bytes with a pause
// after each, and exports them as a Standard MIDI File holding the same data sets as timed events.
#pragma once

#include <fstream>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMidiSender.h"
#include "Zub/FrameWork/ZubSmfWrite.h"

class CParameterArray;
class CZubProgressBar;

class CWriter : public CZubMidiSender, public CZubSmfWrite {
 public:
  CWriter();
  ~CWriter() override;

  // Grows the file image with zero bytes as needed and copies the bytes at `offset`; their number.
  long WriteData(long offset, const std::vector<unsigned char>& bytes) override;

  // Writes the patch of each row to the unit (21H user area, 11H temporary area with one row); true on success.
  bool Write(int type, const std::vector<int>& rows, CParameterArray* source);
  // Writes the Standard MIDI File of the rows to the stream; true when the stream reports no failure.
  bool WriteSmf(std::ofstream& stream, int type, const std::vector<int>& rows, CParameterArray* source);
  // The loop over rows and transfer blocks that both share.
  bool DoWrite(int type, const std::vector<int>& rows);
  // Sends one data set, or in SMF mode appends it as an event.
  bool WriteBlock(int type, int number, int subType, int block);
  // The nine blocks of one patch, without progress.
  bool WritePatch(int type, int row);

  bool IsSmfMode() const { return mSmfMode; }
  const std::vector<unsigned char>& GetSmfBuffer() const { return mSmfBuffer; }

  // The framework's progress bar; not owned, set by the owner before the first write.
  CZubProgressBar* mProgressBar = nullptr;

 protected:
  std::vector<unsigned char> mSmfBuffer;
  // The delta time in ticks of the next event.
  SInt32 mNextDeltaTime = 0;
  bool mSmfMode = false;
  CParameterArray* mSource = nullptr;

 private:
  bool WriteBlocks(int type, int row);
};
