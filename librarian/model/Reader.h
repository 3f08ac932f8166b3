// The device reader: reads patches into a patch array from the unit (identity check, then one RQ1 per patch
// while the unit's DT1 data sets are stored) or from a Standard MIDI File holding DT1 data sets.
#pragma once

#include <fstream>
#include <map>
#include <vector>

#include "Zub/FrameWork/ZubMidiRequester.h"
#include "Zub/FrameWork/ZubSmfRead.h"

class CData;
class CZubProgressBar;

class AReader : public CZubMidiRequester, public CZubSmfRead {
 public:
  ~AReader() override;

  // Stores a data set while a device read runs (state RequestWaitingData); true when it was stored.
  bool ReceiveMessage(const CZubMavrelMessage& message) override;
  // The identity reply filter of CheckTargetModel.
  bool ReceiveMessage(const CZubLongMessage& message) override;
  using CZubMidiRequester::ReceiveMessage;
  using CZubMidiRequester::Request;

  // Each System Exclusive event of a file; only well-formed DT1 data sets for the output's unit are stored.
  void ReadLongMessage(long delta, const CZubLongMessage& message) override;
  // Up to `size` bytes of the file from `offset`; empty at or past its end.
  std::vector<unsigned char> ReadData(long offset, long size) override;

  // Reads the patches of `rows` from the unit into the target; true when every patch arrived whole. The
  // setup, the identity check, the user, or a patch still incomplete at the end of its wait (message 2) stop it.
  bool Read(int type, const std::vector<int>& rows, CData* target);
  // Reads a whole Standard MIDI File into the target; true when it was read and parsed.
  bool ReadSmf(std::ifstream& stream, CData* target);
  // True when the connected unit answers the identity request as a KZ-500; otherwise message 2 was shown.
  bool CheckTargetModel();
  bool ReadBlock(int type, int number, int subType, int block, long timeOut);
  bool ReadPatch(int type, int number, long timeOut);
  // Sends one RQ1 and drains the input for the whole time-out, whenever the data come.
  bool Request(const CZubAddress& address, long size, long timeOut);
  // Stores the data of one data set into the target; true.
  bool DoReceiveMessage(const CZubMavrelMessage& message);

  bool IsSmfMode() const { return mSmfMode; }
  CData* GetTarget() const { return mTarget; }
  const std::vector<int>& GetRows() const { return mRows; }

  // The framework's progress bar; not owned, set by the owner before the first read.
  CZubProgressBar* mProgressBar = nullptr;

 protected:
  AReader();

  std::vector<unsigned char> mSmfBuffer;
  // While set, data for the temporary patch are dropped.
  bool mSmfMode = false;
  CData* mTarget = nullptr;
  std::vector<int> mRows;

 private:
  // Whether every byte of a row's image has been stored during the running device read.
  bool HasArrivedWhole(int row) const;

  // The image bytes stored so far per row, during a device read.
  std::map<int, std::vector<bool>> mArrived;
};
