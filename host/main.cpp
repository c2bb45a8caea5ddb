// inisections-host: loads the plug-in as the script host does, calls one of
// its functions and shows the answer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/list_items.h"
#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNullHandle = 3;
constexpr int kExitLoad = 4;

const char kUsage[] =
    "usage: inisections-host [--raw] [--plugin PATH] names FILE\n"
    "       inisections-host [--raw] [--plugin PATH] values FILE SECTION\n"
    "       inisections-host [--raw] [--plugin PATH] values --null-section FILE\n"
    "  --raw           print exactly the result text and one newline\n"
    "  --plugin PATH   the plug-in to load (default: the one beside this program)\n"
    "  --null-section  pass a null section pointer\n";

int usage() {
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

struct Command {
  bool raw = false;
  bool nullSection = false;
  std::string plugin;
  std::string function;
  std::vector<std::string> arguments;
};

bool parse(int argc, char** argv, Command& command) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--raw") {
      command.raw = true;
    } else if (word == "--null-section") {
      command.nullSection = true;
    } else if (word == "--plugin") {
      if (++i >= argc) return false;
      command.plugin = argv[i];
    } else if (word.rfind("--", 0) == 0) {
      return false;
    } else {
      words.push_back(word);
    }
  }
  if (words.empty()) return false;
  const std::string verb = words.front();
  command.arguments.assign(words.begin() + 1, words.end());
  if (verb == "names" && command.arguments.size() == 1 && !command.nullSection) {
    command.function = "GetSectionNames";
  } else if (verb == "values" && command.arguments.size() == (command.nullSection ? 1u : 2u)) {
    command.function = "GetSectionValues";
  } else {
    return false;
  }
  return true;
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
  if (!parse(argc, argv, command)) return usage();

  std::string error;
  const std::string path = command.plugin.empty() ? Plugin::DefaultPath() : command.plugin;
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
