// Our portable library and inih in one process, interleaved, beside the
// physical limit (read the whole file and find its line ends). inih does a
// lighter job than ours: it only hands over the lines of one section (or the
// section names), which its handler keeps as strings, with no merge, no
// list literal and no result block.
//
//   inih_in_process [REPETITIONS] > results/inih_in_process.md
//
// Each repetition runs every workload once per contender, in an order that
// turns with the repetition; the ratios are taken inside each repetition and
// their medians reported, so a slow moment of the shared machine hits all
// three alike. Peak heap: the most bytes held through operator new during one
// call (for ours with the result block), over the file size.
#include <ini.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "bench/heap_peak.h"
#include "bench/line_scan.h"
#include "functions/exports.h"
#include "platform/platform.h"

namespace {

const THostContext kHost{0, 7, 1, {}};

struct Case {
  const char* name;
  std::string file;
  bench::Operation operation;
  const char* section;
  std::size_t calls;
};

std::size_t callOurs(const Case& c, const std::string& path) {
  HGLOBAL block = c.operation == bench::Operation::kNames
                      ? GetSectionNames(&kHost, path.c_str())
                      : GetSectionValues(&kHost, path.c_str(), c.section);
  const std::size_t size = GlobalSize(block);
  GlobalFree(block);
  return size;
}

struct SectionLines {
  const char* wanted;
  std::vector<std::string> lines;
  static int Handle(void* user, const char* section, const char* name, const char* value) {
    auto* job = static_cast<SectionLines*>(user);
    if (strcasecmp(section, job->wanted) != 0) return 1;
    std::string line(name);
    line += '=';
    line += value;
    job->lines.push_back(std::move(line));
    return 1;
  }
};

// inih names a section only through its keys; every section here has some.
struct SectionNames {
  std::vector<std::string> names;
  static int Handle(void* user, const char* section, const char*, const char*) {
    auto* job = static_cast<SectionNames*>(user);
    if (job->names.empty() || job->names.back() != section) job->names.emplace_back(section);
    return 1;
  }
};

std::size_t callInih(const Case& c, const std::string& path) {
  if (c.operation == bench::Operation::kNames) {
    SectionNames job;
    ini_parse(path.c_str(), SectionNames::Handle, &job);
    return job.names.size();
  }
  SectionLines job{c.section, {}};
  ini_parse(path.c_str(), SectionLines::Handle, &job);
  return job.lines.size();
}

double timeCalls(const std::function<std::size_t()>& call, std::size_t calls) {
  volatile std::size_t sink = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < calls; ++i) sink = sink + call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
         static_cast<double>(calls);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string formatTime(double seconds) {
  char text[32];
  if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.1f µs", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  }
  return text;
}

template <typename Call>
double heapPeak(Call call) {
  bench::ResetHeapPeak();
  const std::size_t extra = call();
  return static_cast<double>(bench::HeapPeakSinceReset() + extra);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 9;
  std::string folder =
      (std::filesystem::temp_directory_path() / "inisections-inih-XXXXXX").string();
  if (mkdtemp(&folder[0]) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::vector<Case> cases = {
      {"120-line file, one section", bench::ShortFile(), bench::Operation::kValues,
       bench::kShortSection, 2000},
      {"10k keys, one section", bench::SectionFile(10000, false), bench::Operation::kValues,
       bench::kValuesSection, 30},
      {"10k keys with repeats", bench::SectionFile(10000, true), bench::Operation::kValues,
       bench::kValuesSection, 30},
      {"100k keys, one section", bench::SectionFile(100000, false), bench::Operation::kValues,
       bench::kValuesSection, 3},
      {"names of 100k sections", bench::SectionsFile(100000), bench::Operation::kNames, "", 3},
  };
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    paths.push_back(folder + "/" + std::to_string(i) + ".ini");
    if (!bench::WriteFile(paths.back(), cases[i].file)) {
      std::fprintf(stderr, "cannot write %s\n", paths.back().c_str());
      return 1;
    }
  }

  std::printf(
      "| workload | file | ours | inih | limit | ours / inih | ours / limit | "
      "peak heap, ours | peak heap, inih |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& path = paths[i];
    std::vector<double> ours, inih, limit, toInih, toLimit;
    for (int r = 0; r < repetitions; ++r) {
      double t[3];
      for (int k = 0; k < 3; ++k) {
        const int who = (k + r) % 3;
        if (who == 0) t[0] = timeCalls([&] { return callOurs(c, path); }, c.calls);
        if (who == 1) t[1] = timeCalls([&] { return callInih(c, path); }, c.calls);
        if (who == 2) t[2] = timeCalls([&] { return bench::ScanLines(path); }, c.calls);
      }
      ours.push_back(t[0]);
      inih.push_back(t[1]);
      limit.push_back(t[2]);
      toInih.push_back(t[0] / t[1]);
      toLimit.push_back(t[0] / t[2]);
    }
    const double bytes = static_cast<double>(c.file.size());
    const double oursPeak = heapPeak([&] { return callOurs(c, path); });
    const double inihPeak = heapPeak([&] {
      callInih(c, path);
      return std::size_t{0};
    });
    std::printf(
        "| %s | %.0f kB | %s | %s | %s | %.2f | %.1f | %.2f MB (%.1f×) | %.2f MB (%.1f×) |\n",
        c.name, bytes / 1e3, formatTime(median(ours)).c_str(), formatTime(median(inih)).c_str(),
        formatTime(median(limit)).c_str(), median(toInih), median(toLimit), oursPeak / 1e6,
        oursPeak / bytes, inihPeak / 1e6, inihPeak / bytes);
    std::fflush(stdout);
  }
  std::printf(
      "\nMedians of %d interleaved repetitions in one process; the ratios are medians "
      "of the per-repetition ratios.\n",
      repetitions);
  std::filesystem::remove_all(folder);
  return 0;
}
