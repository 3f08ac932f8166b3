/*
 * Wraps the File Manager's calls on one file and throws their error codes as exceptions. The state
 * is the specification and mDataForkRefNum, which is 0 while the data fork is closed. OpenDataFork
 * must come before ReadDataFork or WriteDataFork, which throw rfNumErr otherwise.
 */
#include "Platform/PowerPlant/LFile.h"

#include "Platform/Toolbox/Resources.h"

namespace {

void ThrowIfError(OSErr error) {
  if (error != noErr) throw ExceptionCode(error);
}

}  // namespace

LFile::LFile() = default;

LFile::LFile(const FSSpec& fileSpec) : mFileSpec(fileSpec) {}

LFile::~LFile() {
  // Virtual calls in a destructor reach only this class's versions, so a subclass that overrides
  // these must do its own closing in its own destructor.
  CloseDataFork();
  CloseResourceFork();
}

void LFile::SetSpecifier(const FSSpec& fileSpec) {
  // The open fork belongs to the old file, so it is closed before the specification changes.
  CloseDataFork();
  mFileSpec = fileSpec;
}

Boolean LFile::SpecifierExists() const {
  FInfo info;
  return FSpGetFInfo(&mFileSpec, &info) == noErr;
}

void LFile::CreateNewFile(OSType creator, OSType fileType, ScriptCode scriptCode) {
  ThrowIfError(FSpCreate(&mFileSpec, creator, fileType, scriptCode));
}

void LFile::CreateNewDataFile(OSType creator, OSType fileType, ScriptCode scriptCode) {
  CreateNewFile(creator, fileType, scriptCode);
}

SInt16 LFile::OpenDataFork(SInt16 permissions) {
  // An open fork is returned as it is, whatever permissions are asked for; to change them, close
  // it first.
  if (mDataForkRefNum != 0) return mDataForkRefNum;
  FSIORefNum refNum = 0;
  ThrowIfError(FSpOpenDF(&mFileSpec, static_cast<SInt8>(permissions), &refNum));
  mDataForkRefNum = refNum;
  return mDataForkRefNum;
}

void LFile::CloseDataFork() {
  if (mDataForkRefNum == 0) return;
  FSClose(mDataForkRefNum);
  mDataForkRefNum = 0;
}

std::vector<UInt8> LFile::ReadDataFork() {
  if (mDataForkRefNum == 0) throw ExceptionCode(rfNumErr);
  SInt32 length = 0;
  ThrowIfError(GetEOF(mDataForkRefNum, &length));
  ThrowIfError(SetFPos(mDataForkRefNum, fsFromStart, 0));
  std::vector<UInt8> bytes(static_cast<std::size_t>(length));
  SInt32 count = length;
  if (count > 0) ThrowIfError(FSRead(mDataForkRefNum, &count, bytes.data()));
  // FSRead puts the number of bytes it read into count, and the result is trimmed to that.
  bytes.resize(static_cast<std::size_t>(count));
  return bytes;
}

void LFile::WriteDataFork(const void* buffer, SInt32 byteCount) {
  if (mDataForkRefNum == 0) throw ExceptionCode(rfNumErr);
  ThrowIfError(SetFPos(mDataForkRefNum, fsFromStart, 0));
  SInt32 count = byteCount;
  ThrowIfError(FSWrite(mDataForkRefNum, &count, buffer));
  // Cuts off what is left of a longer old content: writing 40 bytes over 100 drops the last 60.
  ThrowIfError(SetEOF(mDataForkRefNum, byteCount));
}

SInt16 LFile::OpenResourceFork(SInt16) { throw ExceptionCode(resFNotFound); }
