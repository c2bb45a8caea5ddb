// inisections-host: loads the plug-in as the script host does, calls one of
// its functions and shows the answer.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/catalogue.h"
#include "host/catalogue_file.h"
#include "host/list_items.h"
#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNullHandle = 3;
constexpr int kExitLoad = 4;
constexpr int kExitCatalogue = 5;

const char kUsage[] =
    "usage: inisections-host [--raw] [--plugin PATH] names FILE\n"
    "       inisections-host [--raw] [--plugin PATH] values FILE SECTION\n"
    "       inisections-host [--raw] [--plugin PATH] values --null-section FILE\n"
    "       inisections-host catalogue PLUGIN\n"
    "       inisections-host --help | -h | --version\n"
    "  --raw           print exactly the result text and one newline\n"
    "  --plugin PATH   the plug-in to load (default: the one beside this program)\n"
    "  --null-section  pass a null section pointer\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "exit: 2 bad command line, 3 null result, 4 plug-in not loaded or export missing,\n"
    "      5 function catalogue missing, malformed or not listing the function\n";

// Asked for, the usage goes to standard output; after a bad command line,
// to standard error.
int usage(std::FILE* stream, int status) {
  std::fputs(kUsage, stream);
  return status;
}

int version() {
  std::printf("inisections-host %s\n", INISECTIONS_VERSION);
  return 0;
}

enum class Parsed { kRun, kHelp, kVersion, kBad };

struct Command {
  bool raw = false;
  bool nullSection = false;
  std::string plugin;
  std::string function;
  std::vector<std::string> arguments;
};

// --help, -h and --version answer whatever else the command line holds,
// as command-line programs do; the first of them counts.
Parsed parse(int argc, char** argv, Command& command) {
  std::vector<std::string> words;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      return Parsed::kHelp;
    } else if (word == "--version") {
      return Parsed::kVersion;
    } else if (bad) {
      continue;
    } else if (word == "--raw") {
      command.raw = true;
    } else if (word == "--null-section") {
      command.nullSection = true;
    } else if (word == "--plugin") {
      if (i + 1 < argc) {
        command.plugin = argv[++i];
      } else {
        bad = true;
      }
    } else if (word.rfind("--", 0) == 0) {
      bad = true;
    } else {
      words.push_back(word);
    }
  }
  if (bad || words.empty()) return Parsed::kBad;
  const std::string verb = words.front();
  command.arguments.assign(words.begin() + 1, words.end());
  if (verb == "catalogue" && command.arguments.size() == 1 && !command.nullSection &&
      !command.raw && command.plugin.empty()) {
    command.function.clear();
  } else if (verb == "names" && command.arguments.size() == 1 && !command.nullSection) {
    command.function = "GetSectionNames";
  } else if (verb == "values" && command.arguments.size() == (command.nullSection ? 1u : 2u)) {
    command.function = "GetSectionValues";
  } else {
    return Parsed::kBad;
  }
  return Parsed::kRun;
}

// The catalogue read from the file as data: nothing in the file runs.
std::optional<Catalogue> readCatalogue(const std::string& path, std::string& error) {
  const auto file = CatalogueFile::Open(path, error);
  if (!file) {
    error = "cannot read the function catalogue: " + error;
    return std::nullopt;
  }
  std::string why;
  const auto nameList = file->Entry("#1", why);
  if (!nameList) {
    error = path + " has no function catalogue: " + why;
    return std::nullopt;
  }
  auto catalogue = ParseCatalogue(
      *nameList, [&](const std::string& id, std::string& e) { return file->Entry(id, e); }, error);
  if (!catalogue) error = path + ": malformed function catalogue: " + error;
  return catalogue;
}

int listCatalogue(const std::string& path) {
  std::string error;
  const auto catalogue = readCatalogue(path, error);
  if (!catalogue) {
    std::fprintf(stderr, "inisections-host: %s\n", error.c_str());
    return kExitCatalogue;
  }
  for (const CatalogueFunction& function : catalogue->functions) {
    std::printf("%s  result %s  arguments %s\n", function.name.c_str(), function.result.c_str(),
                function.arguments.c_str());
    // Help lines end with CR LF; each is shown on a line of its own.
    std::string line;
    auto showLine = [&line] {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf("%s%s\n", line.empty() ? "" : "    ", line.c_str());
      line.clear();
    };
    for (const char c : function.help) {
      if (c == '\n') {
        showLine();
      } else {
        line += c;
      }
    }
    if (!line.empty()) showLine();
  }
  return 0;
}

using NamesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*);
using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

void show(const std::string& text) {
  std::printf("%s\n", text.c_str());
  const auto items = ListItems(text, HostListSeparator());
  if (!items) {
    std::printf("List(): not a list\n");
    return;
  }
  std::printf("List(): %zu item%s\n", items->size(), items->size() == 1 ? "" : "s");
  for (const std::string& item : *items) std::printf("  %s\n", item.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Command command;
  switch (parse(argc, argv, command)) {
    case Parsed::kHelp:
      return usage(stdout, 0);
    case Parsed::kVersion:
      return version();
    case Parsed::kBad:
      return usage(stderr, kExitUsage);
    case Parsed::kRun:
      break;
  }
  if (command.function.empty()) return listCatalogue(command.arguments[0]);

  std::string error;
  const std::string path = command.plugin.empty() ? Plugin::DefaultPath() : command.plugin;
  // Loading the plug-in runs its start-up code, so a host reads the
  // catalogue first, as data, and loads only a plug-in that lists the
  // function. A file that cannot be opened at all is one that cannot be
  // loaded.
  if (!std::ifstream(path, std::ios::binary)) {
    std::fprintf(stderr, "inisections-host: cannot load %s: the file cannot be opened\n",
                 path.c_str());
    return kExitLoad;
  }
  const bool names = command.function == "GetSectionNames";
  const std::optional<Catalogue> catalogue = readCatalogue(path, error);
  const CatalogueFunction* listed = catalogue ? catalogue->Find(command.function) : nullptr;
  if (listed == nullptr || listed->result != "S" || listed->arguments != (names ? "AS" : "ASS")) {
    if (catalogue) {
      error = path + ": the function catalogue does not list " + command.function +
              " with result S and arguments " + (names ? "AS" : "ASS");
    }
    std::fprintf(stderr, "inisections-host: %s\n", error.c_str());
    return kExitCatalogue;
  }
  const auto plugin = Plugin::Load(path, error);
  if (!plugin) {
    std::fprintf(stderr, "inisections-host: %s\n", error.c_str());
    return kExitLoad;
  }
  void* function = plugin->Function(command.function.c_str());
  if (function == nullptr) {
    std::fprintf(stderr, "inisections-host: %s does not export %s\n", path.c_str(),
                 command.function.c_str());
    return kExitLoad;
  }

  THostContext context{};
  context.HostWord = 1;
  context.HostByte = 1;
  const char* file = command.arguments[0].c_str();
  void* handle;
  if (command.function == "GetSectionNames") {
    handle = reinterpret_cast<NamesFn>(function)(&context, file);
  } else {
    const char* section = command.nullSection ? nullptr : command.arguments[1].c_str();
    handle = reinterpret_cast<ValuesFn>(function)(&context, file, section);
  }

  const auto text = plugin->TakeResult(handle);
  if (!text) {
    if (!command.raw) std::fprintf(stderr, "inisections-host: null result handle\n");
    return kExitNullHandle;
  }
  if (command.raw) {
    std::fwrite(text->data(), 1, text->size(), stdout);
    std::fputc('\n', stdout);
  } else {
    show(*text);
  }
  return 0;
}
