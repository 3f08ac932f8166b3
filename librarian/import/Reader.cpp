/*
 * ReadSmf sets the target array and runs the inherited ReadStream on a file buffer, from which
 * ReadData serves slices. ReadLongMessage parses a System Exclusive event, keeps it when its
 * address is a user patch's and passes it through DoReceiveMessage to CParameterAddress::SetParam
 * together with the target. The buffer is filled and the target set only during ReadSmf, so
 * messages must arrive within that call.
 */
#include "librarian/import/Reader.h"

#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/import/ParameterAddress.h"

namespace KZPL {
namespace {

constexpr long kAddressSize = 4;

// A 28-bit address of four 7-bit digits, first most significant.
unsigned long AddressOf(const std::vector<unsigned char>& digits) {
  unsigned long address = 0;
  // The digits 08 00 01 00 give (8 << 21) | (1 << 7) = 0x1000080.
  for (unsigned char digit : digits) address = (address << 7) | (digit & 0x7Fu);
  return address;
}

}  // namespace

bool CReader::ReadSmf(std::istream& stream, CConcreteParameterArray<CPatch>& array) {
  // The indexes are static and outlive a reader, so those of an earlier file are dropped first.
  CParameterAddress::mImportIndexes.clear();
  const CZubWaitCursor waitCursor(1000);
  mTarget = &array;

  const bool result = ReadStream(stream, mFileBuffer);
  mFileBuffer.clear();
  mTarget = nullptr;
  return result;
}

void CReader::ReadLongMessage(long, const CZubLongMessage& message) {
  if (mMidiOut == nullptr) return;
  CZubMavrelMessage mavrel;
  // The older models' files are told by their user-patch addresses, not by a model ID.
  if (!mavrel.ParseDataSet(message.GetMessage(), *mMidiOut, kAddressSize, CZubMavrelMessage::AnyModelId)) return;
  const std::vector<unsigned char> address = mavrel.Get(CZubMavrelMessage::FieldAddress);
  if (address.size() != kAddressSize || (address[0] != 0x08 && address[0] != 0x09)) return;
  DoReceiveMessage(mavrel);
}

std::vector<unsigned char> CReader::ReadData(long position, long length) {
  return ReadDataFrom(mFileBuffer, position, length);
}

bool CReader::DoReceiveMessage(const CZubMavrelMessage& message) {
  const CZubAddress address(static_cast<UInt32>(AddressOf(message.Get(CZubMavrelMessage::FieldAddress))));
  CParameterAddress::SetParam(address, message.Get(CZubMavrelMessage::FieldData), mTarget);
  return true;
}

}  // namespace KZPL
