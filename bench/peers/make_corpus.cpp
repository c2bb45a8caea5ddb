// Writes the peer comparison's files into a folder, with workloads.tsv
// listing what each workload asks: name, file, operation, section, size
// (keys or sections), calls per measurement, file bytes.
//
//   make_corpus FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/corpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_corpus FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  std::string error;
  if (!bench::WriteCorpus(folder, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string table = "name\tfile\toperation\tsection\tsize\tcalls\tbytes\n";
  for (const bench::Workload& w : bench::AllWorkloads()) {
    const auto bytes = std::filesystem::file_size(folder + "/" + w.fileName);
    table += w.name + "\t" + w.fileName + "\t" +
             (w.operation == bench::Operation::kNames ? "names" : "values") + "\t" + w.section +
             "\t" + std::to_string(w.size) + "\t" + std::to_string(w.calls) + "\t" +
             std::to_string(bytes) + "\n";
  }
  if (!bench::WriteFile(folder + "/workloads.tsv", table)) {
    std::fprintf(stderr, "cannot write %s/workloads.tsv\n", folder.c_str());
    return 1;
  }
  return 0;
}
