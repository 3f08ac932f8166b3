// The program's one preference store: the whole preference file kept in memory as text, sections found
// by their tag and parameters by their name, every untouched line written back as it was.
// Tags, names and string values are length-prefixed strings; `index` counts the values of a line from 0.
//
// The file: lines end in CR LF; a section is a line "[tag]" and the lines after it; a parameter line is the
// name, " = " and values separated by ", ". A value is plain text (blanks and tabs before it and blanks after
// it do not count, and it holds no "," and no line end), or, where plain text would not carry it, quoted:
//
//   "..."   written when the value holds a ",", a CR, an LF or a "[", begins or ends with a blank or a tab, or
//           begins or ends with a double quote. Inside the quotes \" stands for a double quote, \\ for a backslash,
//           and \xHH (two hex digits) for any byte; the writer uses it for CR, LF, "[" (so that no value can
//           be taken for a section's tag), the other bytes below 20H but the tab, and 7FH.
//
// Only a value that opens with a double quote, uses its backslashes for these escapes alone and closes with
// its quote on the same line, followed by nothing but blanks and tabs up to the next "," or the line's end,
// reads as quoted;
// everything else reads as plain text, as files written before always have. Those files never hold such a
// value unless a name stored in them was itself written that way, like "x" with its quotes. An old value that
// opens a double quote without being quoted is quoted itself before a value behind it on its line is written.
#pragma once

#include <optional>
#include <vector>

#include "Platform/Toolbox/Files.h"
#include "Platform/Toolbox/MacTypes.h"

class UPreference {
 public:
  // File operations.
  static OSErr LoadFile(const unsigned char* name, short vRefNum);
  static OSErr LoadFile(const FSSpec& spec);
  static OSErr SaveFile(const unsigned char* name, unsigned long creator, unsigned long type);
  static OSErr SaveFile(const FSSpec& spec, unsigned long creator, unsigned long type);
  static void CleanUp();

  // Sections and parameters.
  static bool SeekTag(const unsigned char* tag, bool create);
  static bool SeekParam(const unsigned char* name, bool create);

  // Named getters and setters; each looks the parameter up in the current section first. Setters create
  // what is missing. Any value comes back as it was written: one that plain text would not carry is quoted
  // (see the format notes above).
  static long GetParamValue(const unsigned char* name, long defaultValue, unsigned short index);
  // The result is the shared work string, valid until the next operation of the store.
  static const unsigned char* GetParamString(const unsigned char* name, const unsigned char* defaultText,
                                             unsigned short index);
  static unsigned char GetParamPString(const unsigned char* name, unsigned char* text, const unsigned char* defaultText,
                                       unsigned char bufferSize, unsigned short index);
  static void GetParamRect(const unsigned char* name, Rect& rect, const Rect* defaultRect, unsigned short index);
  static void GetParamPoint(const unsigned char* name, Point& point, const Point* defaultPoint, unsigned short index);
  static void SetParamValue(const unsigned char* name, long value, unsigned short index);
  static void SetParamString(const unsigned char* name, const unsigned char* text, unsigned short index);
  static void SetParamRect(const unsigned char* name, const Rect& rect, unsigned short index);
  static void SetParamPoint(const unsigned char* name, const Point& point, unsigned short index);
  static void SetParamData(const unsigned char* name, const void* data, long length, unsigned short index);

  // The same for the current parameter, without a name look-up.
  static long GetValue(long defaultValue, unsigned short index);
  static const unsigned char* GetString(const unsigned char* defaultText, unsigned short index);
  static unsigned char GetPString(unsigned char* text, const unsigned char* defaultText, unsigned char bufferSize,
                                  unsigned short index);
  static void GetRect(Rect& rect, const Rect* defaultRect, unsigned short index);
  static void GetPoint(Point& point, const Point* defaultPoint, unsigned short index);
  static void SetValue(long value, unsigned short index);
  static void SetString(const unsigned char* text, unsigned short index);
  static void SetRect(const Rect& rect, unsigned short index);
  static void SetPoint(const Point& point, unsigned short index);
  static void SetData(const void* data, long length, unsigned short index);

  static bool SeekValue(unsigned short index, bool create);
  static void DeleteTag(const unsigned char* tag);
  static void DeleteParam(const unsigned char* name);
  static void DeleteValue(unsigned short index);

  // Cursor and text primitives.
  static bool ReadTo(char c);
  static bool SkipTo(char c);
  static bool FindTo(char c);
  static void SkipWhiteSpace();
  static void SkipToNextLine();
  static bool Insert(long pos, const void* data, long length);
  static void Delete(long from, long to);

 protected:
  // The text of the preference file; none until a file is loaded or the first section is created.
  static inline std::optional<std::vector<char>> sDataH;
  static inline SInt32 sDataSize = 0;
  static inline SInt32 sTagPos = 0;    // first byte of the current section's body
  static inline SInt32 sParamPos = 0;  // first byte after the "=" of the current parameter
  static inline SInt32 sCurrPos = 0;   // cursor of the scanning operations
  static inline Str255 sWorkString = {};

 private:
  static void ClampPositions();
  static char At(SInt32 pos);
  static bool AtLineStart(SInt32 pos);
  static SInt32 FindBytes(SInt32 from, const char* bytes, SInt32 length);
  static bool ReadNumber(long& value);
  // Values as the format stores them, plain or quoted: from the cursor (blanks and tabs before a value
  // skipped), read into the work string or passed over, leaving the cursor after the "," that follows (true)
  // or on the line end or the end of the text (false).
  static bool ReadValue();
  static bool SkipValue();
  // The byte after the closing quote of a well-formed quoted value that begins at pos; -1 when none begins
  // there, and the value is plain text.
  static SInt32 QuotedValueEnd(SInt32 pos);
  // The bytes that a value of these bytes is written as.
  static std::vector<char> EncodeValue(const char* bytes, long length);
  // Quotes the values before slot index of the current parameter that open a double quote without being
  // quoted values, so that nothing written behind them can close that quote.
  static void QuoteOpenValuesBefore(unsigned short index);
  static void ReadCoordinates(short* const* coordinates, int count, unsigned short index);
};

// Binds the store to the run of the program: construction loads the file, destruction writes it back.
class StPreference {
 public:
  // A file of that name in the preferences folder of the system disk.
  StPreference(const unsigned char* fileName, unsigned long creator, unsigned long type);
  StPreference(const FSSpec& spec, unsigned long creator, unsigned long type);
  virtual ~StPreference();
  StPreference(const StPreference&) = delete;
  StPreference& operator=(const StPreference&) = delete;

 private:
  Str255 mFileName = {};
  FSSpec mFileSpec{};
  unsigned long mCreator = 0;
  unsigned long mType = 0;
};
