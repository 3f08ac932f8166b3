// Opening a library of 10,000 patches into a library window as the Open command does (the document reads
// the file, the window's table builds its rows, the first page is drawn offscreen) against reading the same
// file alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LibMac/Utility/Preference.h"
#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/Toolbox/Resources.h"
#include "librarian/app/LibrarianApp.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/Domain.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"

namespace {

namespace fs = std::filesystem;

// The top of the commander chain.
class CBenchApp : public LCommander {
 public:
  CBenchApp() { SetDefaultCommander(this); }
};

// Offscreen, with a configuration folder of its own, the bench's bundle and the program's classes; the
// library file of `count` patches written once.
fs::path PrepareOnce(std::size_t count) {
  static const fs::path file = [count] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = fs::temp_directory_path() / "kz-bench-windows";
    fs::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    SetMainBundlePath(KZ_WINDOWS_BENCH_TEST_BUNDLE);
    SetBundleLocalization("English");
    CLibrarianApp::RegisterClasses();
    Domain();
    UPreference::CleanUp();
    CFileDocument document;
    CParameterArray& patches = *document.GetParameterArray();
    patches.Resize(count);
    static const char* const words[] = {"Clean", "Crunch", "Lead", "Ambient", "Acoustic", "Fuzz", "Solo", "Rhythm"};
    for (std::size_t i = 0; i < count; ++i) {
      auto& patch = dynamic_cast<CPatch&>(*patches[i]);
      patch.SetName(std::string(words[i % 8]) + " " + std::to_string(i));
      patch.SetMemo(1, "memo " + std::to_string(i));
    }
    const fs::path path = folder / "large.mql";
    if (!document.WriteDocument(path.string())) std::abort();
    return path;
  }();
  return file;
}

FSSpec SpecOf(const fs::path& file) {
  FSSpec spec{};
  if (KZ::ToFSSpec(file.string(), spec) != noErr) std::abort();
  return spec;
}

void BM_OpenLibrary(benchmark::State& state) {
  const fs::path file = PrepareOnce(std::size_t(state.range(0)));
  const FSSpec spec = SpecOf(file);
  CBenchApp app;
  for (auto _ : state) {
    auto* const document = new CLibrarianDoc(&app, spec);
    document->GetWindow()->UpdatePort();
    state.PauseTiming();
    TableIndexT rows = 0, cols = 0;
    document->GetTableView()->GetTableSize(rows, cols);
    if (rows != TableIndexT(state.range(0)) + 1) state.SkipWithError("the window does not show the library");
    delete document;
    DispatchPendingEvents();
    state.ResumeTiming();
  }
}

void BM_OpenLibrary_Baseline(benchmark::State& state) {
  const fs::path file = PrepareOnce(std::size_t(state.range(0)));
  for (auto _ : state) {
    auto* const document = new CFileDocument;
    if (!document->ReadDocument(file.string())) state.SkipWithError("the file does not read");
    benchmark::DoNotOptimize(document->GetParameterArray()->size());
    // Neither side counts the time it takes to throw the patches away.
    state.PauseTiming();
    delete document;
    state.ResumeTiming();
  }
}

BENCHMARK(BM_OpenLibrary)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLibrary_Baseline)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
