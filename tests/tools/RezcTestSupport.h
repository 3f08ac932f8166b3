// Compiling resource sources in a test, and writing small bundles of compiled resources.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/rezc/Compiler.h"

namespace RezcTest {

using Bytes = std::vector<unsigned char>;

// "00 0A ff": the bytes of hex digit pairs (blanks ignored).
Bytes Hex(const std::string& digits);
std::string ToHex(const Bytes& bytes);

// Every resource of the source, compiled for the localisation ("English" or "Japanese").
std::vector<Rezc::SCompiledResource> Compile(const std::string& source, const std::string& localization = "English");
// The data of the one resource 'TEST' 128 whose body is `body`.
Bytes CompileBody(const std::string& body, const std::string& localization = "English");
// The compiler's message for the source, empty when it compiled.
std::string CompileError(const std::string& source, const std::string& localization = "English");

// A bundle folder with Info.plist text and compiled resource files: key "" is the shared file in Resources/,
// "English" and "Japanese" the localised ones; each value is a resource source.
void WriteBundle(const std::filesystem::path& bundle, const std::map<std::string, std::string>& sources,
                 const std::string& infoPlist = "");

}  // namespace RezcTest
