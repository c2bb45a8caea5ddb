// One measurement of one of our peers, in a process of its own so that its
// peak memory can be read by the runner:
//
//   peer_driver PEER OPERATION FILE SECTION CALLS [--dump]
//
// PEER is "ours" (our library, loaded as the script host loads it),
// "requests" (the bare private-profile requests our library makes) or
// "limit" (read the file, find its line ends); OPERATION is "names" or
// "values". Prints the seconds the CALLS calls took; with --dump, the items
// of one answer instead, one a line. Our answer is timed as the host gets
// it: the call, and the text read out of the result block.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/kernel32_requests.h"
#include "bench/line_scan.h"
#include "bench/our_library.h"
#include "host/list_items.h"
#include "host/locale_choice.h"
#include "host/plugin.h"

namespace {

int usage() {
  std::fputs("usage: peer_driver ours|requests|limit names|values FILE SECTION CALLS [--dump]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return usage();
  const std::string peer = argv[1], operation = argv[2], file = argv[3], section = argv[4];
  const std::size_t calls = std::strtoul(argv[5], nullptr, 10);
  const bool dump = argc > 6 && std::strcmp(argv[6], "--dump") == 0;
  const bool names = operation == "names";
  if (!names && operation != "values") return usage();

  std::unique_ptr<bench::OurLibrary> library;
  if (peer == "ours") {
    std::string error;
    library = bench::OurLibrary::Load(INISECTIONS_LIBRARY, error);
    if (!library) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  // answer() is what is timed; items() is the same answer split into items.
  std::function<std::string()> answer;
  std::function<std::vector<std::string>()> items;
  if (peer == "ours") {
    answer = [&] {
      return names ? library->SectionNames(file) : library->SectionValues(file, section);
    };
    items = [&] {
      const std::string text = answer();
      return ListItems(text, HostListSeparator()).value_or(std::vector<std::string>{text});
    };
  } else if (peer == "requests") {
    items = [&] {
      return names ? bench::RequestSectionNames(file) : bench::RequestSectionValues(file, section);
    };
    answer = [&] { return std::to_string(items().size()); };
  } else if (peer == "limit") {
    answer = [&] { return std::to_string(bench::ScanLines(file)); };
    items = [] { return std::vector<std::string>(); };
  } else {
    return usage();
  }

  if (dump) {
    for (const std::string& item : items()) std::printf("%s\n", item.c_str());
    return 0;
  }
  std::size_t sink = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < calls; ++i) sink += answer().size();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f %zu\n", seconds, sink);
  return 0;
}
