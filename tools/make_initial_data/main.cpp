// Writes the initial data file: one "INIT PATCH" patch with an image of zeros and empty memos.
#include <cstdio>

#include "librarian/model/FileDocument.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <InitialData.mql>\n", argv[0]);
    return 2;
  }
  CFileDocument document;
  // No template is loaded here, so a new patch is the plain one.
  document.GetParameterArray()->Resize(1);
  if (!document.WriteDocument(argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
