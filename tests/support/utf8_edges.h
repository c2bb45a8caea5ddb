// UTF-8 sequences at the edges of what is well formed, each between 'a' and
// 'b' (or at the end of the text), with the UTF-16 units that
// MultiByteToWideChar(CP_UTF8, 0) gives for them under Wine 8. The Windows
// differential test checks every row against the service; the portable
// reader's decoder is held to the rows in both builds.
#pragma once

#include <string_view>

struct Utf8Edge {
  const char* name;
  std::string_view bytes;
  std::u16string_view units;
};

inline constexpr Utf8Edge kUtf8Edges[] = {
    {"lead C0 leads nothing",
     "a\xC0\x80"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"lead C1 leads nothing",
     "a\xC1\xBF"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"first two-byte form, a C1 control",
     "a\xC2\x80"
     "b",
     u"a\u0080b"},
    {"last two-byte form",
     "a\xDF\xBF"
     "b",
     u"a\u07FFb"},
    {"overlong three-byte zero",
     "a\xE0\x80\x80"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"overlong three-byte U+07FF",
     "a\xE0\x9F\xBF"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"first three-byte form",
     "a\xE0\xA0\x80"
     "b",
     u"a\u0800b"},
    {"last before the surrogates",
     "a\xED\x9F\xBF"
     "b",
     u"a\uD7FFb"},
    {"first surrogate",
     "a\xED\xA0\x80"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"last surrogate",
     "a\xED\xBF\xBF"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"first after the surrogates",
     "a\xEE\x80\x80"
     "b",
     u"a\uE000b"},
    {"U+FFFF",
     "a\xEF\xBF\xBF"
     "b",
     u"a\uFFFFb"},
    {"overlong four-byte zero",
     "a\xF0\x80\x80\x80"
     "b",
     u"a\uFFFD\uFFFD\uFFFDb"},
    {"overlong four-byte U+FFFF",
     "a\xF0\x8F\xBF\xBF"
     "b",
     u"a\uFFFD\uFFFD\uFFFDb"},
    {"first four-byte form",
     "a\xF0\x90\x80\x80"
     "b",
     u"a\U00010000b"},
    {"U+10FFFF, the last code point",
     "a\xF4\x8F\xBF\xBF"
     "b",
     u"a\U0010FFFFb"},
    {"U+110000, one past it",
     "a\xF4\x90\x80\x80"
     "b",
     u"a\uFFFD\uFFFD\uFFFDb"},
    {"lead F5 leads nothing",
     "a\xF5\x80\x80\x80"
     "b",
     u"a\uFFFD\uFFFD\uFFFD\uFFFDb"},
    {"five-byte form",
     "a\xF8\x88\x80\x80\x80"
     "b",
     u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
    {"byte FF",
     "a\xFF"
     "b",
     u"a\uFFFDb"},
    // C0 is one past the last continuation byte, 7F one before the first.
    {"two-byte lead before C0",
     "a\xC3\xC0"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"three-byte form broken by C0",
     "a\xE0\xA0\xC0"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"four-byte form broken by C0",
     "a\xF0\x90\x80\xC0"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"two-byte lead before 7F",
     "a\xC3\x7F"
     "b",
     u"a\uFFFD\u007Fb"},
    {"lone continuation bytes",
     "a\x80\xBF"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"three-byte form cut by a letter",
     "a\xE2\x82"
     "b",
     u"a\uFFFDb"},
    {"four-byte form cut by a letter",
     "a\xF4\x8F\xBF"
     "b",
     u"a\uFFFDb"},
    {"two-byte lead at the end", "a\xC2", u"a\uFFFD"},
    {"three-byte form cut by the end", "a\xE2\x82", u"a\uFFFD"},
    {"four-byte form cut by the end", "a\xF0\x90\x80", u"a\uFFFD"},
    {"two- and three-byte forms at the end", "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
};
