// The text part of a ".kzl" record and its 4-byte numbers, and edit operations on parameter arrays.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "librarian/import/Parameter.h"
#include "librarian/import/ParameterArray.h"

namespace KZPL {

class CParameterMid {
 public:
  // A cursor over a caller's buffer of size bytes. Nothing is read or written past the end: an
  // operation that would run past it fails and leaves the position where it was.
  class CFileAccess {
   public:
    CFileAccess(unsigned char* buffer, std::size_t size) : mBuffer(buffer), mSize(size) {}
    CFileAccess(const unsigned char* buffer, std::size_t size)
        : mBuffer(const_cast<unsigned char*>(buffer)), mSize(size), mReadOnly(true) {}

    // Bytes up to a zero byte, which is consumed; false when no zero byte ends the text.
    bool GetString(std::string& text);
    bool SetString(const std::string& text);
    bool Get4ByteValue(unsigned long& value);
    bool Set4ByteValue(unsigned long value);
    // size bytes, copied out or skipped.
    bool GetBytes(unsigned char* bytes, std::size_t size);
    bool SetBytes(const unsigned char* bytes, std::size_t size);

    std::size_t GetPosition() const { return mPosition; }
    std::size_t GetLeft() const { return mSize - mPosition; }

   private:
    unsigned char* mBuffer;
    std::size_t mSize;
    std::size_t mPosition = 0;
    bool mReadOnly = false;
  };

  // The 4-byte big-endian number at bytes.
  static unsigned long ReadParamSize(const unsigned char* bytes);
  static void WriteParamSize(unsigned char* bytes, unsigned long value);

  // The four zero-ended texts into memo 1 to memo 4; false when a text runs past the end.
  static bool ConvertToPrm(CFileAccess& access, CParameter& parameter);
  static bool ConvertToFile(const CParameter& parameter, CFileAccess& access);

  // Edit operations by row index; rows outside the array are passed over.
  static void EditInit(CParameterArray& array, const std::vector<int>& rows);
  static void EditDelete(CParameterArray& array, const std::vector<int>& rows);
  // Each listed element becomes a clone of the next source element, cycling through the source.
  static void EditReplace(CParameterArray& destination, const CParameterArray& source, const std::vector<int>& rows);
  // Swaps the elements at the first and the last listed rows.
  static void EditExchange(CParameterArray& array, const std::vector<int>& rows);
  // Inserts clones of all source elements before position; returns their number.
  static int EditInsert(CParameterArray& destination, const CParameterArray& source, int position);
  // Empties destination and fills it with clones of the listed source elements.
  static void EditCopy(const CParameterArray& source, CParameterArray& destination, const std::vector<int>& rows);
};

}  // namespace KZPL
