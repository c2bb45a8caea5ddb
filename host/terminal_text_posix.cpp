#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "host/code_page_text.h"
#include "host/terminal_text.h"

namespace {

// The character set of the terminal's locale (LC_ALL, else LC_CTYPE, else
// LANG), as the C library names it; "ANSI_X3.4-1968" for C. Read once: the
// environment does not change while the host runs, and every item shown asks.
const std::string& localeCharset() {
  static const std::string name = [] {
    locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (ctype == static_cast<locale_t>(0)) return std::string("ANSI_X3.4-1968");
    const char* codeset = nl_langinfo_l(CODESET, ctype);
    std::string charset = codeset != nullptr ? codeset : "";
    freelocale(ctype);
    return charset;
  }();
  return name;
}

bool isAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Text from one character set into another with iconv; false when iconv
// knows neither or the text does not convert.
bool convert(const std::string& text, const char* from, const char* to, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open's failure value is the handle -1.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  std::string input = text;
  out.assign(text.size() * 4 + 4, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok;
}

// The terminal's text as UTF-8, or false when it cannot be converted: in
// C and POSIX, whose set is ASCII, a byte above 0x7F has no meaning and
// passes as it is.
bool terminalToUtf8(const std::string& text, std::string& utf8) {
  const std::string& charset = localeCharset();
  if (charset == "UTF-8") {
    utf8 = text;
    return true;
  }
  if (charset == "ANSI_X3.4-1968") return false;
  return convert(text, charset.c_str(), "UTF-8", utf8);
}

}  // namespace

CodePageText TerminalToCodePage(const std::string& word, unsigned codePage) {
  std::string utf8;
  if (isAscii(word) || !CanConvert(codePage) || !terminalToUtf8(word, utf8)) return {word, false};
  CodePageText text;
  text.bytes = Utf16ToCodePage(Utf8ToUtf16(utf8), codePage, text.missing);
  return text;
}

std::string CodePageToTerminal(const std::string& bytes, unsigned codePage) {
  if (isAscii(bytes) || !CanConvert(codePage)) return bytes;
  const std::string& charset = localeCharset();
  if (charset == "ANSI_X3.4-1968") return bytes;
  std::string utf8 = Utf16ToUtf8(CodePageToUtf16(bytes, codePage));
  if (charset == "UTF-8") return utf8;
  std::string shown;
  return convert(utf8, "UTF-8", (charset + "//TRANSLIT").c_str(), shown) ? shown : bytes;
}
