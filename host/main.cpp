// inisections-host: loads the plug-in as the script host does, calls one of
// its functions and shows the answer.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/catalogue.h"
#include "host/catalogue_file.h"
#include "host/command_line.h"
#include "host/encoding_note.h"
#include "host/file_note.h"
#include "host/list_items.h"
#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNullHandle = 3;
constexpr int kExitLoad = 4;
constexpr int kExitCatalogue = 5;

// What the host passes each function, and so what the catalogue must list.
struct FunctionCall {
  const char* name;
  const char* arguments;
};
constexpr FunctionCall kNamesCall = {"GetSectionNames", "AS"};
constexpr FunctionCall kValuesCall = {"GetSectionValues", "ASS"};

using NamesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*);
using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "inisections-host: %s\n", message.c_str());
  return status;
}

// The catalogue read from the file as data: nothing in the file runs.
std::optional<Catalogue> readCatalogue(const CatalogueFile& file, const std::string& path,
                                       std::string& error) {
  const auto nameList = file.Entry("#1", error);
  if (!nameList) {
    error = path + ": cannot read the function catalogue: " + error;
    return std::nullopt;
  }
  auto catalogue = ParseCatalogue(
      *nameList, [&](const std::string& id, std::string& e) { return file.Entry(id, e); }, error);
  if (!catalogue) error = path + ": malformed function catalogue: " + error;
  return catalogue;
}

void showHelp(const std::string& help) {
  // Help lines end with CR LF; each is shown on a line of its own.
  std::string line;
  auto showLine = [&line] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::printf("%s%s\n", line.empty() ? "" : "    ", line.c_str());
    line.clear();
  };
  for (const char c : help) {
    if (c == '\n') {
      showLine();
    } else {
      line += c;
    }
  }
  if (!line.empty()) showLine();
}

int listCatalogue(const std::string& path) {
  std::string error;
  const auto file = CatalogueFile::Open(path, error);
  if (!file) return fail(kExitLoad, error);
  const auto catalogue = readCatalogue(*file, path, error);
  if (!catalogue) return fail(kExitCatalogue, error);
  for (const CatalogueFunction& function : catalogue->functions) {
    std::printf("%s  result %s  arguments %s\n", function.name.c_str(), function.result.c_str(),
                function.arguments.c_str());
    showHelp(function.help);
  }
  return 0;
}

// The plug-in file named, or the first default one that is a plug-in
// library; when there is none, the message names each place tried and why
// it failed.
std::unique_ptr<CatalogueFile> openPlugin(const std::optional<std::string>& named,
                                          std::string& path, std::string& error) {
  if (named) {
    path = *named;
    return CatalogueFile::Open(path, error);
  }
  std::string tried;
  for (const std::string& candidate : Plugin::DefaultPaths()) {
    path = candidate;
    if (auto file = CatalogueFile::Open(path, error)) return file;
    tried += "\n  " + error;
  }
  error = "found no plug-in library; tried:" + tried + "\nName one with --plugin PATH.";
  return nullptr;
}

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

int callFunction(const Command& command) {
  const FunctionCall& call = command.verb == Verb::kNames ? kNamesCall : kValuesCall;
  std::string path;
  std::string error;
  // Loading the plug-in runs its start-up code, so a host reads the
  // catalogue first, as data, and loads only a plug-in that lists the
  // function.
  const auto file = openPlugin(command.plugin, path, error);
  if (!file) return fail(kExitLoad, error);
  const std::optional<Catalogue> catalogue = readCatalogue(*file, path, error);
  if (!catalogue) return fail(kExitCatalogue, error);
  const CatalogueFunction* listed = catalogue->Find(call.name);
  if (listed == nullptr || listed->result != "S" || listed->arguments != call.arguments) {
    return fail(kExitCatalogue, path + ": the function catalogue does not list " + call.name +
                                    " with result S and arguments " + call.arguments);
  }
  const auto plugin = Plugin::Load(path, error);
  if (!plugin) return fail(kExitLoad, error);
  void* function = plugin->Function(call.name);
  if (function == nullptr) return fail(kExitLoad, path + " does not export " + call.name);

  THostContext context{};
  context.HostWord = 1;
  context.HostByte = 1;
  const std::string& inifile = command.operands[0];
  void* handle;
  if (command.verb == Verb::kNames) {
    handle = reinterpret_cast<NamesFn>(function)(&context, inifile.c_str());
  } else {
    const char* section = command.nullSection ? nullptr : command.operands[1].c_str();
    handle = reinterpret_cast<ValuesFn>(function)(&context, inifile.c_str(), section);
  }

  const auto text = plugin->TakeResult(handle);
  if (!text) return command.raw ? kExitNullHandle : fail(kExitNullHandle, "null result handle");
  if (command.raw) {
    std::fwrite(text->data(), 1, text->size(), stdout);
    std::fputc('\n', stdout);
  } else {
    show(*text);
  }
  // The answer first, then the note, in this order on a shared terminal.
  std::fflush(stdout);
  const auto unreadable = UnreadableFileNote(inifile);
  if (*text == "[]" && unreadable)
    std::fprintf(stderr, "inisections-host: note: '%s' %s\n", inifile.c_str(), unreadable->c_str());
  if (!unreadable) {
    const auto bytes = ReadWholeFile(PluginFilePath(inifile));
    if (const auto note = bytes ? EncodingNote(*bytes, GetACP()) : std::nullopt)
      std::fprintf(stderr, "inisections-host: note: '%s' %s\n", inifile.c_str(), note->c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.outcome) {
    case CommandLine::Outcome::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case CommandLine::Outcome::kVersion:
      std::printf("inisections-host %s\n", INISECTIONS_VERSION);
      return 0;
    case CommandLine::Outcome::kBad:
      std::fprintf(stderr, "inisections-host: %s\nTry 'inisections-host --help'.\n",
                   line.error.c_str());
      return kExitUsage;
    case CommandLine::Outcome::kRun:
      break;
  }
  if (line.command.verb == Verb::kCatalogue) return listCatalogue(line.command.operands[0]);
  return callFunction(line.command);
}
