// Text as the terminal has it and as the plug-in has it. A portable host in
// a UTF-8 locale takes the section it is given from the locale's character
// set into the plug-in's code page, as Wine does with a program's command
// line, and shows answers back in the locale's set; --raw passes both as
// bytes. On Windows the command line already comes in the ANSI code page,
// and the text passes as it is. One implementation per platform.
#pragma once

#include <string>

struct CodePageText {
  std::string bytes;
  // Some character has none in the code page and went as a look-alike or
  // "?".
  bool missing = false;
};

// A word of the command line in the plug-in's code page.
CodePageText TerminalToCodePage(const std::string& word, unsigned codePage);

// Code-page text, an answer or a name from a file, for the terminal.
std::string CodePageToTerminal(const std::string& bytes, unsigned codePage);
