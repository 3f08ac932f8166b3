// Benchmark main that prints, after the usual table, each benchmark's time as a ratio to its baseline
// measured in the same run (CPU time, or the measured or real time of benchmarks that use those). A baseline carries
// "_Baseline" at the end of its first name component: "BM_SmfWrite/200" is compared with "BM_SmfWrite_Baseline/200".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // Benchmarks that measure the time themselves, or the wall clock, compare that time; the others CPU time.
      const std::string name = run.benchmark_name();
      const bool wall = name.find("/manual_time") != std::string::npos || name.find("/real_time") != std::string::npos;
      mTimes[name] = wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, time] : mTimes) {
      const auto slash = name.find('/');
      const std::string head = name.substr(0, slash);
      const std::string tail = slash == std::string::npos ? "" : name.substr(slash);
      if (head.size() > 9 && head.ends_with("_Baseline")) continue;
      const auto base = mTimes.find(head + "_Baseline" + tail);
      if (base == mTimes.end() || base->second <= 0) continue;
      std::printf("ratio %-48s %8.2f x baseline\n", name.c_str(), time / base->second);
    }
  }

 private:
  std::map<std::string, double> mTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
