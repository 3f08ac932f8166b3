// Start-up: from starting the process to its window shown and drawn. The program (its real start-up: the
// preference file, the application object, its event loop with the main window of 200 patches, on the
// virtual MIDI driver) against a bare Qt program that shows one empty window. Both run offscreen, each
// iteration a new process with a configuration folder of its own, so nothing of an earlier start is kept.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tools/desktop_harness/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CTemporaryFolder {
 public:
  CTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "kzbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) mPath = pattern;
  }
  ~CTemporaryFolder() {
    std::error_code error;
    fs::remove_all(mPath, error);
  }
  CTemporaryFolder(const CTemporaryFolder&) = delete;
  CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;
  const fs::path& Path() const { return mPath; }

 private:
  fs::path mPath;
};

void StartUntilShown(benchmark::State& state, const char* program) {
  for (auto _ : state) {
    const CTemporaryFolder home;
    KZTool::SChildOptions options;
    options.argv = {program};
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                           {"KZ_MIDI_DRIVER", "virtual"},
                           {"HOME", home.Path().string()},
                           {"XDG_CONFIG_HOME", home.Path().string()},
                           {"XDG_RUNTIME_DIR", home.Path().string()}};
    const auto start = std::chrono::steady_clock::now();
    KZTool::CChildProcess child(options);
    const bool shown = child.WaitForLine("shown", 60s);
    const auto end = std::chrono::steady_clock::now();
    const std::optional<int> status = child.Wait(30s);
    if (!shown || status != 0) {
      state.SkipWithError(("no window shown: " + child.Output()).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_StartUp(benchmark::State& state) { StartUntilShown(state, KZ_STARTUP_PROGRAM); }
void BM_StartUp_Baseline(benchmark::State& state) { StartUntilShown(state, KZ_BARE_WINDOW); }

BENCHMARK(BM_StartUp_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
