// Replaces a file only once its new contents are completely written: the bytes go into a new file in the
// target's folder, which is renamed over the target when every write and the close succeeded and removed
// otherwise. A link is saved through to the file it names, whether or not that file exists yet. Where the
// folder lets no new file be made but the target may be written, the target is written in place instead.
#pragma once

#include <fstream>
#include <string>

namespace KZ {

class CFileReplacer {
 public:
  explicit CFileReplacer(const std::string& target);
  // Removes the new file unless Commit succeeded.
  ~CFileReplacer();
  CFileReplacer(const CFileReplacer&) = delete;
  CFileReplacer& operator=(const CFileReplacer&) = delete;

  // Creates the new file beside the target (or opens the target itself, see above); false when neither is
  // possible.
  bool Open();
  std::ofstream& GetStream() { return mStream; }
  // Closes the new file and moves it over the target; false when a write, the close or the move failed.
  bool Commit();

  // The file that receives the contents: the target with its links followed.
  const std::string& GetTarget() const { return mTarget; }
  bool IsInPlace() const { return mInPlace; }

 private:
  void Discard();

  std::string mTarget;
  std::string mTemporary;
  std::ofstream mStream;
  bool mInPlace = false;
  bool mCommitted = false;
};

}  // namespace KZ
