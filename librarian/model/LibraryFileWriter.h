// Replaces a file only once its new contents are completely written: the bytes go into a new file in the same
// folder, which is renamed over the target on success and removed otherwise.
#pragma once

#include <fstream>
#include <string>

class CLibraryFileWriter {
 public:
  explicit CLibraryFileWriter(std::string target);
  // Removes the new file unless Commit succeeded.
  ~CLibraryFileWriter();
  CLibraryFileWriter(const CLibraryFileWriter&) = delete;
  CLibraryFileWriter& operator=(const CLibraryFileWriter&) = delete;

  // Creates the new file beside the target; false when that is not possible.
  bool Open();
  std::ofstream& GetStream() { return mStream; }
  // Closes the new file and moves it over the target; false when a write, the close or the move failed.
  bool Commit();

 private:
  void Discard();

  std::string mTarget;
  std::string mTemporary;
  std::ofstream mStream;
  bool mCommitted = false;
};
