// A file named by its specification, with its data fork opened on demand. Files have no resource fork on
// this platform: opening one fails, closing one does nothing.
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/Toolbox/Files.h"

class LFile {
 public:
  LFile();
  explicit LFile(const FSSpec& fileSpec);
  // Closes the open forks.
  virtual ~LFile();
  LFile(const LFile&) = delete;
  LFile& operator=(const LFile&) = delete;

  void GetSpecifier(FSSpec& outFileSpec) const { outFileSpec = mFileSpec; }
  virtual void SetSpecifier(const FSSpec& fileSpec);
  Boolean UsesSpecifier(const FSSpec& fileSpec) const { return mFileSpec == fileSpec; }
  // Whether the file exists now.
  Boolean SpecifierExists() const;

  // Creates the file (empty); throws the File Manager's error (dupFNErr when it exists).
  virtual void CreateNewFile(OSType creator, OSType fileType, ScriptCode scriptCode = smSystemScript);
  virtual void CreateNewDataFile(OSType creator, OSType fileType, ScriptCode scriptCode = smSystemScript);

  // Opens the data fork (a second call returns the open one); throws the File Manager's error.
  virtual SInt16 OpenDataFork(SInt16 permissions);
  virtual void CloseDataFork();
  SInt16 GetDataForkRefNum() const { return mDataForkRefNum; }
  // The whole data fork / replaces it; the fork must be open.
  std::vector<UInt8> ReadDataFork();
  void WriteDataFork(const void* buffer, SInt32 byteCount);

  virtual SInt16 OpenResourceFork(SInt16 permissions);
  virtual void CloseResourceFork() {}

 protected:
  FSSpec mFileSpec;
  SInt16 mDataForkRefNum = 0;
};
