// Our portable library and inih in one process, interleaved, beside the
// physical limit (read the whole file and find its line ends). inih does a
// lighter job than ours: it only hands over the lines of one section (or the
// section names), which its handler keeps as strings, with no merge, no
// list literal and no result block.
//
//   inih_in_process [REPETITIONS] > results/inih_in_process.md
//   inih_in_process locales [REPETITIONS] [ROUNDS]
//
// The second form times the 10k-key file under each locale below (and the
// code page 932 file under ja_JP), each in a process of its own, since the
// portable build takes its code page and locale from the environment once
// per process: the program runs itself with LC_ALL set and
// INISECTIONS_CODEPAGE unset. The runs go round ROUNDS times (3 unless
// told), C among them, so that each locale's time is set beside C's of the
// same round.
//
// Each repetition runs every workload once per contender, in an order that
// turns with the repetition; the ratios are taken inside each repetition and
// their medians reported, so a slow moment of the shared machine hits all
// three alike. Peak heap: the most bytes held through operator new during one
// call (for ours with the result block), over the file size.
#include <ini.h>
#include <strings.h>
#include <sys/wait.h>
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

// The medians of one workload: ours, inih and the limit, and ours / inih.
struct Timing {
  double ours, inih, limit, toInih, toLimit;
};

Timing timeCase(const Case& c, const std::string& path, int repetitions) {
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
  return {median(ours), median(inih), median(limit), median(toInih), median(toLimit)};
}

std::string makeFolder() {
  std::string folder =
      (std::filesystem::temp_directory_path() / "inisections-inih-XXXXXX").string();
  if (mkdtemp(&folder[0]) == nullptr) {
    std::perror("mkdtemp");
    return std::string();
  }
  return folder;
}

// The locales of the locale runs: C, one of each single-byte code page,
// those whose ASCII letters pair up, and ja_JP for code page 932.
const char* const kLocales[] = {"C",           "pl_PL.UTF-8",       "ru_RU.UTF-8",
                                "de_DE.UTF-8", "el_GR.UTF-8",       "tr_TR.UTF-8",
                                "he_IL.UTF-8", "ar_SA.UTF-8",       "lt_LT.UTF-8",
                                "vi_VN.UTF-8", "th_TH.UTF-8",       "cs_CZ.UTF-8",
                                "sk_SK.UTF-8", "hr_HR.UTF-8",       "hu_HU.UTF-8",
                                "sq_AL.UTF-8", "da_DK.UTF-8",       "nb_NO.UTF-8",
                                "cy_GB.UTF-8", "sr_RS.UTF-8@latin", "sr_RS.UTF-8@cyrillic",
                                "ja_JP.UTF-8"};

// The files of the locale runs: the ASCII 10k-key file under every locale,
// the code page 932 one under ja_JP.
Case localeCase(bool cp932) {
  if (cp932)
    return {"10k keys in code page 932", bench::SectionFileCp932(10000, false),
            bench::Operation::kValues, bench::kValuesSection, 30};
  return {"10k keys", bench::SectionFile(10000, false), bench::Operation::kValues,
          bench::kValuesSection, 30};
}

// In the process of one locale: times its file and prints the code page
// and the medians, for the process that started it.
int runLocaleRow(bool cp932, int repetitions) {
  const std::string folder = makeFolder();
  if (folder.empty()) return 1;
  const Case c = localeCase(cp932);
  const std::string path = folder + "/keys.ini";
  if (!bench::WriteFile(path, c.file)) return 1;
  const Timing t = timeCase(c, path, repetitions);
  std::printf("%u %.9g %.9g %.9g\n", GetACP(), t.ours, t.inih, t.toInih);
  std::filesystem::remove_all(folder);
  return 0;
}

struct LocaleRun {
  unsigned codePage = 0;
  double ours = 0, inih = 0, toInih = 0;
};

// Runs this program for one locale row and reads what it prints.
bool runLocale(const char* self, const char* locale, bool cp932, int repetitions, LocaleRun& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    setenv("LC_ALL", locale, 1);
    unsetenv("INISECTIONS_CODEPAGE");
    const std::string count = std::to_string(repetitions);
    const char* args[] = {self, "--locale-row", cp932 ? "932" : "ascii", count.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(text.c_str(), "%u %lg %lg %lg", &run.codePage, &run.ours, &run.inih,
                     &run.toInih) == 4;
}

int runLocales(const char* self, int repetitions, int rounds) {
  struct Row {
    const char* locale;
    bool cp932;
    std::vector<LocaleRun> runs;
  };
  std::vector<Row> rows;
  for (const char* locale : kLocales) rows.push_back({locale, false, {}});
  rows.push_back({"ja_JP.UTF-8", true, {}});
  for (int round = 0; round < rounds; ++round) {
    for (Row& row : rows) {
      LocaleRun run;
      if (!runLocale(self, row.locale, row.cp932, repetitions, run)) {
        std::fprintf(stderr, "the run under %s failed\n", row.locale);
        return 1;
      }
      row.runs.push_back(run);
    }
  }
  std::printf("| locale | code page | file | ours | inih | ours / inih | ours / C |\n");
  std::printf("|---|---:|---|---:|---:|---:|---:|\n");
  for (const Row& row : rows) {
    std::vector<double> ours, inih, toInih, toC;
    for (std::size_t round = 0; round < row.runs.size(); ++round) {
      const LocaleRun& run = row.runs[round];
      ours.push_back(run.ours);
      inih.push_back(run.inih);
      toInih.push_back(run.toInih);
      toC.push_back(run.ours / rows[0].runs[round].ours);
    }
    std::printf("| %s | %u | %s | %s | %s | %.2f | %.2f |\n", row.locale, row.runs[0].codePage,
                row.cp932 ? "10k keys, code page 932" : "10k keys, ASCII",
                formatTime(median(ours)).c_str(), formatTime(median(inih)).c_str(), median(toInih),
                median(toC));
    std::fflush(stdout);
  }
  std::printf(
      "\nEach locale in a process of its own, %d rounds of every locale; in each, medians of "
      "%d interleaved repetitions. Ours / inih: the median of the per-repetition ratios; "
      "ours / C: against the same round's run under C; both the median over the rounds.\n",
      rounds, repetitions);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], "--locale-row") == 0)
    return runLocaleRow(std::strcmp(argv[2], "932") == 0, std::atoi(argv[3]));
  if (argc > 1 && std::strcmp(argv[1], "locales") == 0)
    return runLocales(argv[0], argc > 2 ? std::atoi(argv[2]) : 9,
                      argc > 3 ? std::atoi(argv[3]) : 3);
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 9;
  const std::string folder = makeFolder();
  if (folder.empty()) return 1;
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
    const Timing t = timeCase(c, path, repetitions);
    const double bytes = static_cast<double>(c.file.size());
    const double oursPeak = heapPeak([&] { return callOurs(c, path); });
    const double inihPeak = heapPeak([&] {
      callInih(c, path);
      return std::size_t{0};
    });
    std::printf(
        "| %s | %.0f kB | %s | %s | %s | %.2f | %.1f | %.2f MB (%.1f×) | %.2f MB (%.1f×) |\n",
        c.name, bytes / 1e3, formatTime(t.ours).c_str(), formatTime(t.inih).c_str(),
        formatTime(t.limit).c_str(), t.toInih, t.toLimit, oursPeak / 1e6, oursPeak / bytes,
        inihPeak / 1e6, inihPeak / bytes);
    std::fflush(stdout);
  }
  std::printf(
      "\nMedians of %d interleaved repetitions in one process; the ratios are medians "
      "of the per-repetition ratios.\n",
      repetitions);
  std::filesystem::remove_all(folder);
  return 0;
}
