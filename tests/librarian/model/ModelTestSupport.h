// Helpers of the patch-model tests: named patches, message capture, library file bytes built by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "librarian/model/Data.h"
#include "tests/librarian/model/MessageCatcher.h"

namespace ModelTest {

using Bytes = std::vector<unsigned char>;

// Makes sure no template patch is loaded, before and after a test that loads one.
class CNoTemplate {
 public:
  CNoTemplate();
  ~CNoTemplate();
  CNoTemplate(const CNoTemplate&) = delete;
  CNoTemplate& operator=(const CNoTemplate&) = delete;
};

// An initialised patch with the given name, every image byte after the name set to fill, and memos.
std::unique_ptr<CPatch> MakePatch(const std::string& name, unsigned char fill = 0,
                                  const std::vector<std::string>& memos = {});
// Fills an array with such patches, one per name.
void Fill(CParameterArray& array, const std::vector<std::string>& names);
// The names of the patches of an array, trailing blanks removed.
std::vector<std::string> Names(const CParameterArray& array);
Bytes Image(const CParameter& parameter);

// Library file pieces.
void Append(Bytes& bytes, const Bytes& more);
void Append32(Bytes& bytes, unsigned long value);
Bytes Header(unsigned long count);
// A record of a parameter body: block count, then per block its size and bytes, then the memos, each with 00H.
Bytes Body(const std::vector<Bytes>& blocks, const std::vector<std::string>& memos);
Bytes Record(const Bytes& body);
// The image of a patch of the given name, every other byte set to fill.
Bytes PatchImage(const std::string& name, unsigned char fill = 0);

}  // namespace ModelTest
