// inisections-host: loads the plug-in as the script host does, calls one of
// its functions and shows the answer.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/answer_notes.h"
#include "host/catalogue.h"
#include "host/catalogue_file.h"
#include "host/command_line.h"
#include "host/encoding_note.h"
#include "host/file_note.h"
#include "host/list_items.h"
#include "host/locale_choice.h"
#include "host/plugin.h"
#include "host/terminal_text.h"
#include "host/write_error.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"

namespace {

constexpr int kExitWrite = 1;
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

void note(const std::string& message) {
  std::fprintf(stderr, "inisections-host: note: %s\n", message.c_str());
}

// Standard output flushed, and a failed write reported as GNU tools do:
// "write error" with its reason, status 1, whatever the command was.
bool flushOutput(int& status) {
  static bool reported = false;
  errno = 0;
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return true;
  if (reported) return false;
  reported = true;
  const std::string why = WriteErrorReason(errno);
  status = fail(kExitWrite, why.empty() ? "write error" : "write error: " + why);
  return false;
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

// The answer and its items in the terminal's text; the items are split in
// the code page, where the separator is.
void show(const std::string& text, unsigned codePage) {
  std::printf("%s\n", CodePageToTerminal(text, codePage).c_str());
  const auto items = ListItems(text, HostListSeparator());
  if (!items) {
    std::printf("List(): not a list\n");
    return;
  }
  std::printf("List(): %zu item%s\n", items->size(), items->size() == 1 ? "" : "s");
  for (const std::string& item : *items)
    std::printf("  %s\n", CodePageToTerminal(item, codePage).c_str());
}

// The file's section names, from the plug-in itself, when it lists them.
std::optional<std::vector<std::string>> sectionsOf(Plugin& plugin, const Catalogue& catalogue,
                                                   const THostContext& context,
                                                   const std::string& inifile) {
  const CatalogueFunction* listed = catalogue.Find(kNamesCall.name);
  void* function = plugin.Function(kNamesCall.name);
  if (listed == nullptr || listed->arguments != kNamesCall.arguments || function == nullptr)
    return std::nullopt;
  const auto text =
      plugin.TakeResult(reinterpret_cast<NamesFn>(function)(&context, inifile.c_str()));
  if (!text) return std::nullopt;
  return ListItems(*text, HostListSeparator());
}

// Why an answer [] may not be what the user expected, as notes.
void explainEmpty(Plugin& plugin, const Catalogue& catalogue, const THostContext& context,
                  const Command& command, const std::string& section, unsigned codePage,
                  const std::optional<std::string>& unreadable) {
  const std::string& inifile = command.operands[0];
  const std::string quoted = "'" + inifile + "'";
  if (unreadable) return note(quoted + " " + *unreadable);
  if (const auto oversize = OversizeFileNote(inifile)) return note(quoted + " " + *oversize);
  if (const auto utf16 = Utf16WithoutMarkNote(inifile)) return note(quoted + " " + *utf16);
  if (command.verb != Verb::kValues || command.nullSection || section.empty()) return;
  const auto sections = sectionsOf(plugin, catalogue, context, inifile);
  if (!sections) return;
  const SectionMatch match = MatchSection(section, command.operands[1], *sections, codePage);
  if (match.exact) return;
  // The section as it was typed.
  const std::string shown = "'" + command.operands[1] + "'";
  const std::string similar = "'" + CodePageToTerminal(match.nearName, codePage) + "'";
  const std::string page = "code page " + std::to_string(codePage);
  switch (match.kind) {
    case SectionMatch::Kind::kCase:
      return note(quoted + " has no section named exactly " + shown + "; " + similar +
                  " differs only in letter case");
    case SectionMatch::Kind::kCodePage:
      return note(quoted + " has no section named exactly " + shown + "; " + similar +
                  " is that name in " + page +
                  (command.raw ? ", which the host converts to without --raw" : ""));
    case SectionMatch::Kind::kTypedBytes:
      return note(quoted + " has no section " + shown + " in " + page +
                  "; it holds the bytes as typed (UTF-8 without a byte-order mark, say), "
                  "which --raw passes");
    case SectionMatch::Kind::kNone:
      return note(quoted + " has no section " + shown);
  }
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
  if (function == nullptr) return fail(kExitLoad, path + ": does not export " + call.name);

  THostContext context{};
  context.HostWord = 1;
  context.HostByte = 1;
  const unsigned codePage = HostCodePage();
  if (command.verbose) note(LocaleChoiceText());
  const std::string& inifile = command.operands[0];
  std::string section;
  void* handle;
  if (command.verb == Verb::kNames) {
    handle = reinterpret_cast<NamesFn>(function)(&context, inifile.c_str());
  } else {
    if (!command.nullSection) {
      const CodePageText typed = command.raw ? CodePageText{command.operands[1], false}
                                             : TerminalToCodePage(command.operands[1], codePage);
      section = typed.bytes;
      if (typed.missing) {
        note("code page " + std::to_string(codePage) + " lacks a character of '" +
             command.operands[1] + "', which goes as '" + CodePageToTerminal(section, codePage) +
             "'");
      }
    }
    handle = reinterpret_cast<ValuesFn>(function)(&context, inifile.c_str(),
                                                  command.nullSection ? nullptr : section.c_str());
  }

  const auto text = plugin->TakeResult(handle);
  if (!text) return command.raw ? kExitNullHandle : fail(kExitNullHandle, "null result handle");
  if (command.raw) {
    std::fwrite(text->data(), 1, text->size(), stdout);
    std::fputc('\n', stdout);
  } else {
    show(*text, codePage);
  }
  // The answer first, then the note, in this order on a shared terminal.
  int status = 0;
  if (!flushOutput(status)) return status;
  const auto unreadable = UnreadableFileNote(inifile);
  if (*text == "[]")
    explainEmpty(*plugin, *catalogue, context, command, section, codePage, unreadable);
  // A readable file of UTF-8 without a byte-order mark may have lost names
  // in a double-byte code page, whatever the answer shows.
  if (!unreadable && EncodingMatters(codePage)) {
    const auto bytes = ReadWholeFile(PluginFilePath(inifile));
    if (const auto encoding = bytes ? EncodingNote(*bytes, codePage) : std::nullopt)
      note("'" + inifile + "' " + *encoding);
  }
  return 0;
}

int run(const CommandLine& line) {
  switch (line.outcome) {
    case CommandLine::Outcome::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case CommandLine::Outcome::kVersion:
      std::printf("inisections-host %s\n%s\n", INISECTIONS_VERSION, LocaleChoiceText().c_str());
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

}  // namespace

int main(int argc, char** argv) {
  int status = run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  flushOutput(status);
  return status;
}
