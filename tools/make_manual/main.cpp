// Turns a manual's text source into its PDF:
//   make_manual --font <family> [--font <family>...] [--title <text>] <source.md> <output.pdf>
// Characters the first font lacks come from the next.
#include <cstdio>
#include <string>

#include "Platform/Qt/ManualPdf.h"

int main(int argc, char** argv) {
  SManualPdf manual;
  int at = 1;
  for (; at + 1 < argc; at += 2) {
    const std::string option = argv[at];
    if (option == "--font") {
      manual.fontFamilies.emplace_back(argv[at + 1]);
    } else if (option == "--title") {
      manual.title = argv[at + 1];
    } else {
      break;
    }
  }
  if (argc - at != 2 || manual.fontFamilies.empty()) {
    std::fprintf(stderr, "usage: make_manual --font <family>... [--title <text>] <source.md> <output.pdf>\n");
    return 2;
  }
  manual.source = argv[at];
  manual.output = argv[at + 1];
  std::string error;
  if (!RenderManualPdf(manual, &error)) {
    std::fprintf(stderr, "make_manual: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
