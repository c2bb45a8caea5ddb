/*
 * Turns the program's words into a command to run, a request for help or version, or an error.
 * ParseCommandLine first lets askedFor look for help and version, so these win over mistakes
 * elsewhere. Only then does it sort the words into options and operands, take the first operand as
 * the verb and let checkVerb hold the rest against it, so options may stand before or after the
 * verb. A kRun result has exactly the operands its verb needs, and callers index them without
 * checking.
 */
#include "host/command_line.h"

#include <cstddef>
#include <utility>

const char kUsage[] =
    "usage: inisections-host [OPTION]... names [--] FILE\n"
    "       inisections-host [OPTION]... values [--] FILE SECTION\n"
    "       inisections-host [OPTION]... values --null-section [--] FILE\n"
    "       inisections-host catalogue [--] PLUGIN\n"
    "       inisections-host --help | -h | --version\n"
    "  --raw            pass SECTION and print the result text as bytes, exactly,\n"
    "                   with one newline\n"
    "  --plugin PATH    the plug-in to load, also --plugin=PATH (default: the one\n"
    "                   installed with this program)\n"
    "  --null-section   pass a null section pointer\n"
    "  --verbose        say on standard error which code page and list separator\n"
    "                   the plug-in uses, and why\n"
    "  --               take every later word as a file or section name\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version, code page and list separator, and exit\n"
    "text: without --raw, SECTION is taken from the terminal's character set into\n"
    "      the plug-in's code page and the answer is shown back in the terminal's\n"
    "exit: 1 write error, 2 bad command line, 3 null result, 4 no plug-in library\n"
    "      found, loaded or exporting the function, 5 function catalogue missing,\n"
    "      malformed or not listing the function\n";

namespace {

using Outcome = CommandLine::Outcome;

// The outcome stays at its default, kBad, and whatever was parsed so far is dropped.
CommandLine bad(std::string error) {
  CommandLine line;
  line.error = std::move(error);
  return line;
}

// A word that does not start with "-" and is no option's argument.
bool isOperand(const std::string& word) { return word.empty() || word[0] != '-' || word == "-"; }

// "-h" counts only before the command: after it, a word with one dash is a
// name.
Outcome askedFor(const std::vector<std::string>& words) {
  bool command = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") break;
    if (word == "--help" || (word == "-h" && !command)) return Outcome::kHelp;
    if (word == "--version") return Outcome::kVersion;
    if (word == "--plugin") {
      // Skips the option's argument, as ParseCommandLine does: in "--plugin --help names F" the
      // word "--help" is a path, not a request.
      ++i;
    } else if (isOperand(word)) {
      command = true;
    }
  }
  return Outcome::kRun;
}

// The options of each verb and how many operands it takes; an option given
// to a verb that has no use for it is a mistake, not something to ignore.
std::optional<std::string> checkVerb(const Command& command) {
  const std::size_t count = command.operands.size();
  std::size_t wanted = 1;
  const char* verb = "names";
  const char* needs = "FILE";
  if (command.verb == Verb::kCatalogue) {
    verb = "catalogue";
    needs = "PLUGIN";
    if (command.raw) return "option '--raw' does not go with 'catalogue'";
    if (command.nullSection) return "option '--null-section' does not go with 'catalogue'";
    if (command.verbose) return "option '--verbose' does not go with 'catalogue'";
    if (command.plugin) {
      return "option '--plugin' does not go with 'catalogue', which names its plug-in as "
             "its operand";
    }
  } else if (command.verb == Verb::kNames) {
    if (command.nullSection) return "option '--null-section' does not go with 'names'";
  } else {
    verb = "values";
    // A null section takes the place of SECTION, so "values --null-section F S" is refused with S
    // as the extra operand.
    wanted = command.nullSection ? 1 : 2;
    needs = command.nullSection ? "FILE" : "FILE and SECTION (or --null-section)";
  }
  // Reached only when the options suit the verb, so a misplaced option is reported before a wrong
  // count.
  if (count < wanted) return std::string("'") + verb + "' needs " + needs;
  // The index is that of the first operand too many: for "names F G" wanted is 1 and G is named.
  if (count > wanted) return "extra operand '" + command.operands[wanted] + "'";
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  line.outcome = askedFor(words);
  if (line.outcome != Outcome::kRun) return line;

  Command& command = line.command;
  // Holds the verb as well as its operands until the loop is done, since the verb is simply the
  // first word that is no option.
  std::vector<std::string> operands;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Where the command is wanted, "-x" is an option we do not know.
    if (!optionsEnd && operands.empty() && !isOperand(word) && word.compare(0, 2, "--") != 0)
      return bad("unknown option '" + word + "'");
    if (optionsEnd || word.size() < 2 || word.compare(0, 2, "--") != 0) {
      // Also takes "-", an empty word and, once the verb is in, a word such as "-s".
      operands.push_back(word);
    } else if (word == "--") {
      optionsEnd = true;
    } else if (word == "--raw") {
      command.raw = true;
    } else if (word == "--null-section") {
      command.nullSection = true;
    } else if (word == "--verbose") {
      command.verbose = true;
    } else if (word == "--plugin") {
      if (i + 1 == words.size()) return bad("option '--plugin' requires an argument");
      // Takes the next word whatever it looks like, even "--", which then does not end the
      // options. When the option is repeated, the last path wins.
      command.plugin = words[++i];
    } else if (word.compare(0, 9, "--plugin=") == 0) {
      // "--plugin=" is itself 9 characters long, so at that size no path follows.
      if (word.size() == 9) return bad("option '--plugin' requires an argument");
      command.plugin = word.substr(9);
    } else if (word.compare(0, 6, "--raw=") == 0 || word.compare(0, 15, "--null-section=") == 0 ||
               word.compare(0, 10, "--verbose=") == 0) {
      // Only the part before "=" is named: "--raw=1" is reported as '--raw'.
      return bad("option '" + word.substr(0, word.find('=')) + "' doesn't allow an argument");
    } else {
      return bad("unknown option '" + word + "'");
    }
  }
  // Options alone, or no words at all, end here; front() below needs at least one operand.
  if (operands.empty()) return bad("no command: give names, values or catalogue");
  const std::string& verb = operands.front();
  if (verb == "names") {
    command.verb = Verb::kNames;
  } else if (verb == "values") {
    command.verb = Verb::kValues;
  } else if (verb == "catalogue") {
    command.verb = Verb::kCatalogue;
  } else {
    return bad("unknown command '" + verb + "'");
  }
  // Leaves the verb out, so operands[0] is FILE or PLUGIN and operands[1] is SECTION.
  command.operands.assign(operands.begin() + 1, operands.end());
  if (auto error = checkVerb(command)) return bad(std::move(*error));
  line.outcome = Outcome::kRun;
  return line;
}
