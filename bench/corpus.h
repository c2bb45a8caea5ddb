// The benchmark files, made from a fixed seed so that every run, on every
// build, measures the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What one workload asks of one file.
enum class Operation { kNames, kValues };

struct Workload {
  std::string name;      // e.g. "values_10k_repeats"
  std::string fileName;  // file name inside the corpus folder
  Operation operation;
  std::string section;  // the section asked for (values only)
  std::size_t size;     // keys or sections, the x axis of the plot
  std::size_t calls;    // calls per measurement
};

// splitmix64: the same numbers from the same seed with every compiler, which
// the standard distributions do not promise.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A number in [0, bound).
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
  std::string Word(std::size_t minLength, std::size_t maxLength);

 private:
  std::uint64_t state_;
};

inline constexpr std::uint64_t kSeed = 20240611;
inline constexpr char kValuesSection[] = "data";

// One section of `keys` name=value lines between two small sections. With
// repeats, every tenth line names an earlier key again in other letter case.
std::string SectionFile(std::size_t keys, bool repeats, std::uint64_t seed = kSeed);

// The same, written in code page 932: names of kanji, kana (a prolonged
// sound mark among them) and fullwidth letters, whose repeats have those
// letters in the other case, and values of such letters.
std::string SectionFileCp932(std::size_t keys, bool repeats, std::uint64_t seed = kSeed);

// The workloads of SectionFileCp932 files: run in code page 932
// (INISECTIONS_CODEPAGE=932) and in 1252, beside values_10k.
std::vector<Workload> Cp932Workloads();

// `sections` sections of two keys each.
std::string SectionsFile(std::size_t sections, std::uint64_t seed = kSeed);

// About 1 MB as people write it: CR+LF, comments of both kinds, blank lines,
// quoted values, empty values, inline comments, spaces around "=".
std::string RealisticFile(std::uint64_t seed = kSeed);
inline constexpr char kRealisticSection[] = "Module0400";

// 50 lines: a header comment and three sections.
std::string SmallFile();
inline constexpr char kSmallSection[] = "General";

// 120 lines: a header comment and four sections of 27 keys.
std::string ShortFile();
inline constexpr char kShortSection[] = "Options";

// Every workload of the peer comparison, smallest files first.
std::vector<Workload> AllWorkloads();

// The bytes of one workload's file.
std::string FileFor(const Workload& workload);

// Writes every file AllWorkloads() names into folder (made if missing).
// Returns false and a message when a file cannot be written.
bool WriteCorpus(const std::string& folder, std::string& error);

bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace bench
