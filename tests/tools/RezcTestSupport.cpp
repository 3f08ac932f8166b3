/*
 * Turns resource source text into compiled bytes for the tests, and bytes into hex text and back
 * for comparing them. Compile is the core: it finds the localisation, feeds the source to a new
 * compiler and returns what that produced, and CompileBody, CompileError and WriteBundle all go
 * through it. CompileError catches the compiler's own error type, so an unknown localisation still
 * reaches the test as an exception.
 */
#include "tests/tools/RezcTestSupport.h"

#include <cstdio>
#include <stdexcept>

#include "tests/support/TestSupport.h"
#include "tools/rezc/Error.h"
#include "tools/rezc/ResourceFileWriter.h"

namespace RezcTest {

Bytes Hex(const std::string& digits) {
  Bytes bytes;
  std::string pair;
  for (const char c : digits) {
    // Blanks are dropped before digits are paired, so grouping is free: "012C 00" and "01 2C 00"
    // give the same three bytes.
    if (c == ' ' || c == '\n') continue;
    pair += c;
    if (pair.size() == 2) {
      bytes.push_back(static_cast<unsigned char>(std::stoi(pair, nullptr, 16)));
      pair.clear();
    }
  }
  if (!pair.empty()) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  std::string text;
  // Two digits, a blank and the closing zero fill the four chars exactly.
  char buffer[4];
  for (const unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", byte);
    text += buffer;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<Rezc::SCompiledResource> Compile(const std::string& source, const std::string& localization) {
  const Rezc::SLocalization* found = Rezc::FindLocalization(localization);
  if (!found) throw std::invalid_argument("no localisation " + localization);
  Rezc::CCompiler compiler(*found);
  compiler.AddSource("test.rdef", source);
  return compiler.Resources();
}

Bytes CompileBody(const std::string& body, const std::string& localization) {
  const std::vector<Rezc::SCompiledResource> resources =
      Compile("resource 'TEST' 128 {\n" + body + "\n}\n", localization);
  if (resources.size() != 1) throw std::logic_error("not one resource");
  return resources.front().data;
}

std::string CompileError(const std::string& source, const std::string& localization) {
  try {
    Compile(source, localization);
  } catch (const Rezc::CError& error) {
    return error.what();
  }
  return {};
}

void WriteBundle(const std::filesystem::path& bundle, const std::map<std::string, std::string>& sources,
                 const std::string& infoPlist) {
  std::filesystem::create_directories(bundle / "Resources");
  for (const auto& [localization, source] : sources) {
    const std::filesystem::path folder =
        localization.empty() ? bundle / "Resources" : bundle / "Resources" / (localization + ".lproj");
    std::filesystem::create_directories(folder);
    // The shared file has no language of its own and is compiled as English, so unprefixed and
    // English values go into it.
    const Bytes file = Rezc::WriteResourceFile(Compile(source, localization.empty() ? "English" : localization));
    KZTest::WriteBytes(folder / (localization.empty() ? "Shared.rsrc" : "Localized.rsrc"), file);
  }
  if (!infoPlist.empty()) KZTest::WriteText(bundle / "Info.plist", infoPlist);
}

}  // namespace RezcTest
