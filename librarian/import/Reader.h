// The reader of KZ-4 patch files: Standard MIDI Files of the unit's DT1 data sets, one patch per patch
// number met. MIDI output 2 only describes the maker and device ID that the messages must carry.
#pragma once

#include <istream>
#include <vector>

#include "Zub/FrameWork/ZubMidiRequester.h"
#include "Zub/FrameWork/ZubSmfRead.h"
#include "librarian/import/ParameterArray.h"
#include "librarian/import/Patch.h"

class CZubMavrelMessage;
class CZubProgressBar;

namespace KZPL {

class CReader : public CZubMidiRequester, public CZubSmfRead {
 public:
  CReader() = default;
  CReader(const CReader&) = delete;
  CReader& operator=(const CReader&) = delete;
  ~CReader() override = default;

  // Reads the whole file and parses it into array; true when it was read and parsed. A file without any
  // acceptable message gives an empty array.
  bool ReadSmf(std::istream& stream, CConcreteParameterArray<CPatch>& array);

  // Stores a System Exclusive event when it is a sound DT1 data set of a user patch for MIDI output 2.
  void ReadLongMessage(long delta, const CZubLongMessage& message) override;
  // Up to length bytes of the file from position; none from the end on.
  std::vector<unsigned char> ReadData(long position, long length) override;
  bool DoReceiveMessage(const CZubMavrelMessage& message);

  // The framework's progress bar; not owned. This reader shows no progress.
  CZubProgressBar* mProgressBar = nullptr;

 private:
  std::vector<unsigned char> mFileBuffer;
  CConcreteParameterArray<CPatch>* mTarget = nullptr;
};

}  // namespace KZPL
