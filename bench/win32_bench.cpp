// Our DLL beside the bare private-profile requests it has to make, under the
// real kernel32 (or Wine's). The difference is our own work: the merge, the
// list literal and the result block. Repetitions are interleaved, the order
// of the three programs rotating, and the ratios are taken per repetition.
//
// usage: inisections_win32_bench [REPETITIONS [FOLDER]]
// The files are written into FOLDER (default: the temp folder) and removed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "bench/kernel32_requests.h"
#include "bench/line_scan.h"
#include "bench/our_library.h"

namespace {

// Each value request costs ~0.2 ms under Wine, so the sizes stay small.
std::vector<bench::Workload> win32Workloads() {
  std::vector<bench::Workload> chosen;
  for (bench::Workload workload : bench::AllWorkloads()) {
    if (workload.operation == bench::Operation::kValues && workload.size > 10000) continue;
    if (workload.calls > 1) workload.calls = 200;
    chosen.push_back(workload);
  }
  return chosen;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Read nowhere; adding to it keeps the timed calls from being dropped.
volatile std::size_t answerSizes = 0;

double timeCalls(std::size_t calls, const std::function<std::size_t()>& call) {
  std::size_t sink = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < calls; ++i) sink += call();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  answerSizes = answerSizes + sink;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() / "inisections-win32-bench";
  std::string error;
  auto library = bench::OurLibrary::Load(INISECTIONS_LIBRARY, error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::vector<bench::Workload> workloads = win32Workloads();
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths;
  for (const bench::Workload& workload : workloads) {
    paths.push_back((folder / workload.fileName).string());
    if (!bench::WriteFile(paths.back(), bench::FileFor(workload))) {
      std::fprintf(stderr, "cannot write %s\n", paths.back().c_str());
      return 1;
    }
  }

  enum { kDll, kRequests, kLimit, kPrograms };
  struct Samples {
    std::vector<double> seconds[kPrograms];
    std::vector<double> dllOverRequests, requestsOverLimit;
  };
  std::vector<Samples> samples(workloads.size());
  // Repetition -1 is not counted: it puts every file into Wine's profile
  // cache and the page cache, which the first program to touch a file would
  // otherwise pay alone.
  for (int rep = -1; rep < repetitions; ++rep) {
    for (std::size_t w = 0; w < workloads.size(); ++w) {
      const bench::Workload& workload = workloads[w];
      const std::string& path = paths[w];
      const bool names = workload.operation == bench::Operation::kNames;
      const std::function<std::size_t()> programs[kPrograms] = {
          [&] {
            return (names ? library->SectionNames(path)
                          : library->SectionValues(path, workload.section))
                .size();
          },
          [&] {
            return (names ? bench::RequestSectionNames(path)
                          : bench::RequestSectionValues(path, workload.section))
                .size();
          },
          [&] { return bench::ScanLines(path); }};
      double seconds[kPrograms];
      for (int i = 0; i < kPrograms; ++i) {
        const int program = (i + rep + 1) % kPrograms;
        seconds[program] = timeCalls(workload.calls, programs[program]);
      }
      if (rep < 0) continue;
      for (int program = 0; program < kPrograms; ++program)
        samples[w].seconds[program].push_back(seconds[program]);
      samples[w].dllOverRequests.push_back(seconds[kDll] / seconds[kRequests]);
      samples[w].requestsOverLimit.push_back(seconds[kRequests] / seconds[kLimit]);
    }
    if (rep >= 0) std::fprintf(stderr, "repetition %d of %d done\n", rep + 1, repetitions);
  }

  std::printf("medians of %d interleaved repetitions (ms per measurement)\n\n", repetitions);
  std::printf(
      "| workload | calls | our DLL | kernel32 requests | limit | DLL / requests | our share |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
  for (std::size_t w = 0; w < workloads.size(); ++w) {
    const Samples& s = samples[w];
    const double ratio = median(s.dllOverRequests);
    std::printf("| %s | %zu | %.2f | %.2f | %.3f | %.3f | %.1f%% |\n", workloads[w].name.c_str(),
                workloads[w].calls, median(s.seconds[kDll]) * 1e3,
                median(s.seconds[kRequests]) * 1e3, median(s.seconds[kLimit]) * 1e3, ratio,
                (1 - 1 / ratio) * 100);
  }
  std::printf(
      "\nour share = our work / the DLL's total = 1 - requests / DLL; target: at most 10%%\n");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
