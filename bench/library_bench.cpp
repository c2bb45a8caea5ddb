// GetSectionValues and GetSectionNames of the portable build, each timed in
// the same iterations as the physical limit (read the file, find its line
// ends), so that the "x_limit" counter is a ratio of times taken side by side.
// Counters: limit_ms, the limit's time per iteration; x_limit, ours over the
// limit; heap_x_file, the call's peak heap (plus the result block) over the
// file size. After the runs, the growth from each size to the next tenfold
// one is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "bench/heap_peak.h"
#include "bench/line_scan.h"
#include "functions/exports.h"
#include "platform/platform.h"

namespace {

const THostContext kHost{0, 7, 1, {}};

std::string& corpusFolder() {
  static std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "inisections-bench-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    return pattern;
  }();
  return folder;
}

std::string fileOf(const bench::Workload& workload) {
  const std::string path = corpusFolder() + "/" + workload.fileName;
  if (!std::filesystem::exists(path) && !bench::WriteFile(path, bench::FileFor(workload))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return path;
}

// One call of ours; answers the size of the result block, which it frees.
std::size_t callOurs(const bench::Workload& workload, const std::string& path) {
  HGLOBAL block = workload.operation == bench::Operation::kNames
                      ? GetSectionNames(&kHost, path.c_str())
                      : GetSectionValues(&kHost, path.c_str(), workload.section.c_str());
  const std::size_t size = GlobalSize(block);
  benchmark::DoNotOptimize(GlobalLock(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return size;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void measure(benchmark::State& state, const bench::Workload& workload) {
  const std::string path = fileOf(workload);
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  double ours = 0, limit = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < workload.calls; ++i)
      benchmark::DoNotOptimize(bench::ScanLines(path));
    const double limitSeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < workload.calls; ++i)
      benchmark::DoNotOptimize(callOurs(workload, path));
    const double oursSeconds = secondsSince(start);
    state.SetIterationTime(oursSeconds);
    ours += oursSeconds;
    limit += limitSeconds;
  }
  bench::ResetHeapPeak();
  const std::size_t block = callOurs(workload, path);
  const double peak = static_cast<double>(bench::HeapPeakSinceReset() + block);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["limit_ms"] = limit / iterations * 1e3;
  state.counters["x_limit"] = ours / limit;
  state.counters["heap_x_file"] = peak / fileBytes;
  state.counters["file_MB"] = fileBytes / 1e6;
}

// Prints, after the console table, how the median time grows from each size
// to the tenfold one of the same kind.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ngrowth of the time for 10x the size (linear: 10; target: at most 12)\n");
    for (const auto& [name, time] : medians_) {
      for (const char* from : {"_1k", "_10k"}) {
        const std::size_t at = name.find(from);
        if (at == std::string::npos) continue;
        std::string bigger = name;
        bigger.replace(at, std::strlen(from), std::strcmp(from, "_1k") == 0 ? "_10k" : "_100k");
        const auto found = medians_.find(bigger);
        if (found != medians_.end())
          std::printf("  %-28s -> %-28s %6.2fx\n", name.c_str(), bigger.c_str(),
                      found->second / time);
      }
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Workload> workloads = bench::AllWorkloads();
  for (bench::Workload& workload : bench::Cp932Workloads()) workloads.push_back(workload);
  for (const bench::Workload& workload : workloads) {
    benchmark::RegisterBenchmark(workload.name.c_str(), measure, workload)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(corpusFolder());
  return 0;
}
