// rezc: compiles resource sources into the resource file of one localisation.
//
//   rezc --localization English --output Localized.rsrc Strings.rdef Menus.rdef ...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/rezc/Compiler.h"

namespace {

// Exit code 2 marks a bad command line, while failures in compiling or writing make main return 1.
int Usage() {
  std::cerr << "usage: rezc --localization <English|Japanese> --output <file.rsrc> <source.rdef>...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string localizationName;
  std::string output;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option given as the last argument has no value, so it falls to the next branch and prints
    // the usage. A repeated option replaces the earlier value, while sources add up in the order
    // given.
    if ((argument == "--localization" || argument == "--output") && i + 1 < argc) {
      (argument == "--output" ? output : localizationName) = argv[++i];
    } else if (argument.starts_with("--")) {
      return Usage();
    } else {
      sources.push_back(argument);
    }
  }
  const Rezc::SLocalization* localization = Rezc::FindLocalization(localizationName);
  // Tested after the loop, so options and sources may be mixed in any order.
  if (!localization || output.empty() || sources.empty()) return Usage();

  try {
    Rezc::CCompiler compiler(*localization);
    for (const std::string& source : sources) {
      std::ifstream in(source, std::ios::binary);
      // The first unreadable source ends the run before any output is opened.
      if (!in) throw std::runtime_error(source + ": cannot be read");
      compiler.AddSource(source, std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    // Needs every source added first; a std::length_error from the writer also reaches the handler
    // below.
    const std::vector<unsigned char> file = Rezc::WriteResourceFile(compiler.Resources());
    // Written beside the target and renamed, so that a failed run leaves no half-written file behind.
    const std::string temporary = output + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
      // Flushing brings buffered write errors to light before the rename can replace the output,
      // and the end of this block closes the stream.
      if (!out.flush()) throw std::runtime_error(temporary + ": cannot be written");
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) throw std::runtime_error(output + ": cannot be written");
  } catch (const std::exception& error) {
    std::cerr << "rezc: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
