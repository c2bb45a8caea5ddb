// The inih peer (Debian's libinih): the same job as our two functions, with
// our merge rule applied to what inih hands over, since inih itself passes
// every line on and leaves repeats to its caller.
//
//   peer_inih names|values FILE SECTION CALLS [--dump]
#include <ini.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::string folded(const char* text) {
  std::string key(text);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

// Section names in first-seen order, each once (letter case ignored).
struct NamesJob {
  std::vector<std::string> items;
  std::unordered_map<std::string, std::size_t> seen;
  // inih names a section only through its keys: a section without keys is
  // never seen.
  static int Handle(void* user, const char* section, const char*, const char*) {
    auto* job = static_cast<NamesJob*>(user);
    if (*section != '\0' && job->seen.emplace(folded(section), job->items.size()).second)
      job->items.emplace_back(section);
    return 1;
  }
};

// name=value lines of one section: an empty value deletes the line of an
// equal name; an equal name takes over the first one's line with its own
// spelling and value.
struct ValuesJob {
  const char* wanted;
  std::vector<std::string> lines;
  std::vector<bool> live;
  std::unordered_map<std::string, std::size_t> slot;
  static int Handle(void* user, const char* section, const char* name, const char* value) {
    auto* job = static_cast<ValuesJob*>(user);
    if (strcasecmp(section, job->wanted) != 0) return 1;
    const std::string key = folded(name);
    const auto found = job->slot.find(key);
    if (*value == '\0') {
      if (found != job->slot.end()) {
        job->live[found->second] = false;
        job->slot.erase(found);
      }
      return 1;
    }
    std::string line = std::string(name) + "=" + value;
    if (found != job->slot.end()) {
      job->lines[found->second] = std::move(line);
    } else {
      job->slot.emplace(key, job->lines.size());
      job->lines.push_back(std::move(line));
      job->live.push_back(true);
    }
    return 1;
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (live[i]) kept.push_back(lines[i]);
    return kept;
  }
};

std::vector<std::string> answer(bool names, const char* file, const char* section) {
  if (names) {
    NamesJob job;
    ini_parse(file, NamesJob::Handle, &job);
    return job.items;
  }
  ValuesJob job{section, {}, {}, {}};
  ini_parse(file, ValuesJob::Handle, &job);
  return job.Items();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: peer_inih names|values FILE SECTION CALLS [--dump]\n", stderr);
    return 2;
  }
  const bool names = std::strcmp(argv[1], "names") == 0;
  const std::size_t calls = std::strtoul(argv[4], nullptr, 10);
  if (argc > 5 && std::strcmp(argv[5], "--dump") == 0) {
    for (const std::string& item : answer(names, argv[2], argv[3]))
      std::printf("%s\n", item.c_str());
    return 0;
  }
  std::size_t sink = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < calls; ++i) sink += answer(names, argv[2], argv[3]).size();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f %zu\n", seconds, sink);
  return 0;
}
