// The resource compiler: readable, typed resource sources in, the resources of one localisation out.
//
// A source holds resources; each is a type, an ID, an optional name and a body of typed values written in
// order, big-endian (the format is described in Resources/FORMAT.md). The compiler knows no resource
// layouts: only the values, counted lists, and the object framing of 'PPob' view streams.
#pragma once

#include <string>
#include <vector>

#include "tools/rezc/ResourceFileWriter.h"

namespace Rezc {

struct SLocalization {
  std::string name;      // "English": the folder English.lproj
  std::string tag;       // "en": the tag of this localisation's alternatives in the sources (en:"...")
  std::string encoding;  // the iconv name of the encoding its strings are stored in
};

// The localisations the program ships; null for another name.
const SLocalization* FindLocalization(const std::string& name);
// Every tag the sources may use.
const std::vector<std::string>& KnownTags();

class CCompiler {
 public:
  explicit CCompiler(SLocalization localization);

  // Compiles every resource of the source. Throws CError with the file and line of the first mistake; a
  // type and ID compiled before is a mistake.
  void AddSource(const std::string& fileName, const std::string& text);

  const std::vector<SCompiledResource>& Resources() const { return mResources; }

 private:
  SLocalization mLocalization;
  std::vector<SCompiledResource> mResources;
};

}  // namespace Rezc
