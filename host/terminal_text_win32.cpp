/*
 * Both directions return the bytes unchanged, so missing is always false.
 */
#include "host/terminal_text.h"

CodePageText TerminalToCodePage(const std::string& word, unsigned) { return {word, false}; }

std::string CodePageToTerminal(const std::string& bytes, unsigned) { return bytes; }
