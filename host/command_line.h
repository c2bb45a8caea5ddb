// The demo host's command line: which function to call on which operands,
// or help, version, or what was wrong with the words.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class Verb { kNames, kValues, kCatalogue };

struct Command {
  Verb verb = Verb::kNames;
  bool raw = false;
  bool nullSection = false;
  bool verbose = false;
  std::optional<std::string> plugin;
  // The words after the verb: FILE, or FILE SECTION, or the catalogue's
  // PLUGIN.
  std::vector<std::string> operands;
};

struct CommandLine {
  enum class Outcome { kRun, kHelp, kVersion, kBad };
  Outcome outcome = Outcome::kBad;
  Command command;
  // For kBad: what was wrong, in one line, for "inisections-host: ...".
  std::string error;
};

// --help and --version answer whatever else stands before "--", a bad word
// included, and so does -h before the command; the first of them counts.
// After "--" every word is an operand. After the command, a word that
// starts with a single "-" is an operand too, so a section named "-s" or
// "-h" needs no "--".
CommandLine ParseCommandLine(const std::vector<std::string>& words);

extern const char kUsage[];
