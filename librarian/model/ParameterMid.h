// Stateless operations on parameters: the edit primitives of the patch tables and the conversion of one
// parameter to and from its library-file record body.
#pragma once

#include <string>
#include <vector>

#include "librarian/model/ParameterArray.h"

class CParameterMid {
 public:
  // A read and write cursor over a caller's byte buffer. Reads stop at the buffer's end: a value that
  // runs past it reads as 0, a text ends there.
  class CFileAccess {
   public:
    CFileAccess(unsigned char* buffer, unsigned long size) : mBuffer(buffer), mSize(size) {}

    bool Get4ByteValue(long* value);
    bool Set4ByteValue(long value);
    // Bytes up to a 00H byte, which is consumed.
    bool GetString(std::string* text);
    // The bytes, then 00H.
    bool SetString(const std::string& text);
    // Copies size bytes out of the buffer; false, copying nothing, when fewer are left.
    bool GetBytes(unsigned char* data, unsigned long size);
    bool SetBytes(const unsigned char* data, unsigned long size);

    unsigned long GetPosition() const { return mPosition; }
    unsigned long GetRemaining() const { return mSize - mPosition; }
    const unsigned char* GetCurrent() const { return mBuffer + mPosition; }
    void Skip(unsigned long count) { mPosition += count < GetRemaining() ? count : GetRemaining(); }

   private:
    unsigned char* mBuffer;
    unsigned long mSize;
    unsigned long mPosition = 0;
  };

  // Edit operations; rows are indexes of the array they refer to.
  void EditCopy(CParameterArray& source, CParameterArray& destination, const std::vector<int>& rows) const;
  void EditDelete(CParameterArray& array, const std::vector<int>& rows) const;
  int EditInsert(CParameterArray& destination, CParameterArray& source, int position) const;
  void EditReplace(CParameterArray& destination, CParameterArray& source, const std::vector<int>& rows) const;
  void EditExchange(CParameterArray& array, const std::vector<int>& rows) const;
  void EditInit(CParameterArray& array, const std::vector<int>& rows) const;

  // Writes the record body into a buffer of GetFileFormatSize() bytes.
  bool ConvertToFile(const CParameter* parameter, unsigned char* body) const;
  // Fills a parameter from a record body of size bytes; false when the body is not of the parameter's
  // layout (block types, block counts and sizes), leaving the parameter as it was.
  bool ConvertToPrm(const unsigned char* body, unsigned long size, CParameter* parameter) const;

  static unsigned long ReadInteger(const unsigned char* bytes);
  static void WriteInteger(unsigned char* bytes, unsigned long value);
};
