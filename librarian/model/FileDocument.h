// A patch document that reads and writes its patch list as a ".mql" library file.
#pragma once

#include <fstream>
#include <string>

#include "librarian/model/ImageDocument.h"

class CFileDocument : public CImageDocument {
 public:
  // "MQLLibrarianFile0001" padded with blanks to 32 bytes.
  static const char sHeaderString[33];

  // Replaces the current patch list with the file's patches. Failures are buffered as messages 3 and 4.
  bool ReadDocument(const std::string& path);
  // Writes the current patch list, replacing the file only once the whole new file is written. A failure is
  // buffered as message 5 and leaves a former file as it was.
  bool WriteDocument(const std::string& path);

  // Reads count records and appends those of type 1 to the current array.
  bool ReadParameter(std::ifstream& stream, int type, unsigned long count);
  // Writes one record per element of the current array.
  bool WriteParameter(std::ofstream& stream, int type);

  static unsigned long GetInteger(const unsigned char* bytes);
  static unsigned long ReadInteger(std::ifstream& stream);
  static bool WriteInteger(std::ofstream& stream, unsigned long value);

 private:
  // The same, taking the storage of spare patches (deleted when left over) before making new ones.
  bool ReadParameter(std::ifstream& stream, int type, unsigned long count, CParameterArray& spare);
};
