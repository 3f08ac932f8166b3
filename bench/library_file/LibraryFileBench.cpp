// Library files and undo copies against the plain byte work of the same size: reading or writing the file's
// bytes with a file stream, and copying the patch images as one buffer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "librarian/model/FileDocument.h"

namespace {

class CBenchFolder {
 public:
  CBenchFolder() : mPath((std::filesystem::temp_directory_path() / "kz-bench-library-XXXXXX").string()) {
    // mkdtemp replaces the six X in place, so it needs the writable buffer of mPath, which
    // afterwards holds the real folder name.
    if (::mkdtemp(mPath.data()) == nullptr) std::abort();
  }
  ~CBenchFolder() {
    std::error_code error;
    // The overload with an error code reports a failed removal there, where the other one would
    // throw out of a destructor.
    std::filesystem::remove_all(mPath, error);
  }
  CBenchFolder(const CBenchFolder&) = delete;
  CBenchFolder& operator=(const CBenchFolder&) = delete;
  std::string File(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};

const CBenchFolder& Folder() {
  // Made at the first call and destroyed at program exit, so the folder lasts across all
  // benchmarks of the run and its files go with it.
  static const CBenchFolder folder;
  return folder;
}

// A document of count patches with distinct images and a memo on every other patch.
void FillDocument(CFileDocument& document, long count) {
  auto& patches = *document.GetParameterArray();
  patches.Resize(static_cast<unsigned long>(count));
  std::vector<unsigned char> image(CPatch::ImageSize);
  for (long i = 0; i < count; ++i) {
    // A ramp that starts one higher for each patch and stays within 0 to 127: patch 0 holds 0, 1,
    // 2 and patch 1 holds 1, 2, 3. It repeats after 128 patches, so patch 130 starts at 2 as patch
    // 2 does.
    for (size_t b = 0; b < image.size(); ++b) image[b] = static_cast<unsigned char>((b + i) & 0x7F);
    patches.GetAt(static_cast<size_t>(i))->CopyFromBuffer(image.data());
    patches.GetAt(static_cast<size_t>(i))->SetName("PATCH " + std::to_string(i));
    if (i % 2 == 0) patches.GetAt(static_cast<size_t>(i))->SetMemo(1, "memo of patch " + std::to_string(i));
  }
}

// The library file of count patches, written once.
const std::string& LibraryFile(long count) {
  static std::string paths[2];
  // The comparison picks the slot: 200 gives 0 and 10000 gives 1. A slot keeps the path of the
  // first count that used it, so a further benchmark argument needs a slot of its own.
  std::string& path = paths[count > 200];
  if (path.empty()) {
    path = Folder().File("library-" + std::to_string(count) + ".mql");
    CFileDocument document;
    FillDocument(document, count);
    if (!document.WriteDocument(path)) std::abort();
  }
  return path;
}

std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_LibraryRead(benchmark::State& state) {
  // Called ahead of the loop, so that writing the file at first use is not timed.
  const std::string& path = LibraryFile(state.range(0));
  CFileDocument document;
  for (auto _ : state) {
    if (!document.ReadDocument(path)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(*document.GetParameterArray());
  }
}

void BM_LibraryRead_Baseline(benchmark::State& state) {
  const std::string& path = LibraryFile(state.range(0));
  const auto size = static_cast<std::streamsize>(std::filesystem::file_size(path));
  std::vector<char> bytes;
  for (auto _ : state) {
    // The stream is opened in each iteration, because ReadDocument also starts from a path. The
    // buffer gets its memory in the first iteration and keeps it for the later ones.
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), size);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_LibraryWrite(benchmark::State& state) {
  CFileDocument document;
  FillDocument(document, state.range(0));
  // Each iteration writes to this same path, so from the second one on the file already exists.
  const std::string path = Folder().File("write.mql");
  for (auto _ : state)
    if (!document.WriteDocument(path)) state.SkipWithError("write failed");
}

void BM_LibraryWrite_Baseline(benchmark::State& state) {
  // Takes the bytes of a real library file, so that both write benchmarks put out the same amount
  // for the same count.
  const std::vector<char> bytes = FileBytes(LibraryFile(state.range(0)));
  const std::string path = Folder().File("write-plain.mql");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream's buffer inside the timed part, and a failure to do so shows in
    // good().
    out.close();
    benchmark::DoNotOptimize(out.good());
  }
}

void BM_CopyToUndoBuffer(benchmark::State& state) {
  CFileDocument document;
  FillDocument(document, state.range(0));
  for (auto _ : state) {
    document.CopyToUndoBuffer(1);
    benchmark::DoNotOptimize(*document.GetUndoData()->GetParameterArray());
  }
}

void BM_CopyToUndoBuffer_Baseline(benchmark::State& state) {
  const std::vector<unsigned char> images(static_cast<size_t>(state.range(0)) * CPatch::ImageSize, 0x55);
  std::vector<unsigned char> copy;
  for (auto _ : state) {
    // The sizes are equal, so after the first iteration the assignment reuses the memory of copy
    // and costs just the byte copy.
    copy = images;
    benchmark::DoNotOptimize(copy.data());
  }
}

}  // namespace

BENCHMARK(BM_LibraryRead)->Arg(200)->Arg(10000);
BENCHMARK(BM_LibraryRead_Baseline)->Arg(200)->Arg(10000);
BENCHMARK(BM_LibraryWrite)->Arg(200)->Arg(10000);
BENCHMARK(BM_LibraryWrite_Baseline)->Arg(200)->Arg(10000);
BENCHMARK(BM_CopyToUndoBuffer)->Arg(200);
BENCHMARK(BM_CopyToUndoBuffer_Baseline)->Arg(200);
