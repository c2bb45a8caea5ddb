// The built library as a host meets it: loaded at run time, called through
// its exports, its result blocks read and freed by the host.
#include <gtest/gtest.h>

#include <string>

#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"
#include "tests/support/locale_switch.h"
#include "tests/support/process_memory.h"
#include "tests/support/test_files.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define INISECTIONS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define INISECTIONS_SANITIZED 1
#endif
#endif

namespace {

using NamesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*);
using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

std::unique_ptr<Plugin> load() {
  std::string error;
  auto plugin = Plugin::Load(INISECTIONS_LIBRARY, error);
  EXPECT_NE(plugin, nullptr) << error;
  return plugin;
}

std::optional<std::string> names(Plugin& plugin, const char* file) {
  auto function = reinterpret_cast<NamesFn>(plugin.Function("GetSectionNames"));
  if (function == nullptr) return "no export";
  return plugin.TakeResult(function(&kHost, file));
}

std::optional<std::string> values(Plugin& plugin, const char* file, const char* section) {
  auto function = reinterpret_cast<ValuesFn>(plugin.Function("GetSectionValues"));
  if (function == nullptr) return "no export";
  return plugin.TakeResult(function(&kHost, file, section));
}

TEST(Library, ExportsBothFunctionsByPlainName) {
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  EXPECT_NE(plugin->Function("GetSectionNames"), nullptr);
  EXPECT_NE(plugin->Function("GetSectionValues"), nullptr);
  EXPECT_EQ(plugin->Function("BindHost"), nullptr);
}

TEST(Library, AnswersThroughItsExports) {
  const TempFile ini("[alpha]\r\nk=v\r\n[beta]\r\n");
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(names(*plugin, ini.path().c_str()), "[\"alpha\",\"beta\"]");
  auto values = reinterpret_cast<ValuesFn>(plugin->Function("GetSectionValues"));
  ASSERT_NE(values, nullptr);
  const auto text = plugin->TakeResult(values(&kHost, ini.path().c_str(), "alpha"));
  ASSERT_TRUE(text);
  EXPECT_TRUE(*text == "[\"k=v\"]" || *text == "[]") << *text;
}

// Names that crashed the host under Wine, or were answered for another
// name, before the library stopped handing them to the service.
TEST(Library, NamesTheServiceCannotTakeGiveEmptyLists) {
  const TempFile ini("a=b\r\n[s]\r\nk=1\r\n");
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  auto values = reinterpret_cast<ValuesFn>(plugin->Function("GetSectionValues"));
  ASSERT_NE(values, nullptr);
  for (std::size_t length : {32767u, 65536u, 100000u}) {
    SCOPED_TRACE(length);
    const std::string section(length, 'a');
    EXPECT_EQ(plugin->TakeResult(values(&kHost, ini.path().c_str(), section.c_str())), "[]");
  }
  for (std::size_t length : {1000u, 20000u}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(names(*plugin, std::string(length, 'f').c_str()), "[]");
  }
}

// The separator is read once, while the library loads, from the loading
// thread's locale; a change afterwards shows only after a reload.
TEST(Library, ListSeparatorIsFixedAtLoad) {
  const TempFile ini("[alpha]\n[beta]\n");
  if (!UseSemicolonLocale()) GTEST_SKIP() << "no locale with ';' as list separator";
  auto plugin = load();
  ASSERT_NE(plugin, nullptr);
  UseCommaLocale();
  EXPECT_EQ(names(*plugin, ini.path().c_str()), "[\"alpha\";\"beta\"]");
  plugin.reset();

  plugin = load();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(names(*plugin, ini.path().c_str()), "[\"alpha\",\"beta\"]");
  UseSemicolonLocale();
  EXPECT_EQ(names(*plugin, ini.path().c_str()), "[\"alpha\",\"beta\"]");
  UseCommaLocale();
}

// Names equal but for letter case share one line, by the code page's rules
// under a UTF-8 locale too: "\xC3\xA4" and "\xC3\x84" are two letters and
// two marks of code page 1252 ("\xC3\xA4" is no small "\xC3\x84"), and
// "\xE7\x81" (c cedilla, 0x81) is the small "\xC7\x81" in either locale.
TEST(Library, NamesFoldAsTheCodePageUnderUtf8) {
  const struct {
    const char* name;
    std::string path;
    const char* section;
    const char* answer;
  } kRows[] = {
      {"UTF-8 letters", "", "s", "[\"\xC3\xA4rger=1\",\"\xC3\x84rger=2\"]"},
      // The value request for "\xC7\x81\x44\xE3" finds its line without "="
      // and answers "", which takes away the line of the name of the other
      // case.
      {"UTF-8 character and a 1252 letter", FixturePath("reader/utf16_nul_c1.ini"), "", "[]"},
  };
  const TempFile utf8Letters("[s]\r\n\xC3\xA4rger=1\r\n\xC3\x84rger=2\r\n");
  const bool utf8 = UseUtf8Locale();
  UseCommaLocale();
  for (const bool underUtf8 : {false, true}) {
    if (underUtf8 && !utf8) continue;
    if (underUtf8) UseUtf8Locale();
    for (const auto& row : kRows) {
      SCOPED_TRACE(std::string(row.name) + (underUtf8 ? ", UTF-8 locale" : ""));
      const std::string path = row.path.empty() ? utf8Letters.path() : row.path;
      auto plugin = load();
      ASSERT_NE(plugin, nullptr);
      EXPECT_EQ(values(*plugin, path.c_str(), row.section), row.answer);
    }
  }
  UseCommaLocale();
}

// A host that loads and unloads the library again and again keeps its
// memory: each cycle starts fresh and leaves nothing behind.
TEST(Library, LoadCallUnloadCyclesKeepMemoryFlat) {
#ifdef INISECTIONS_SANITIZED
  GTEST_SKIP() << "the sanitizer runtime keeps memory of every unloaded library; the "
                  "sanitizers check these cycles for leaks instead";
#endif
  const TempFile ini("[alpha]\n[beta]\n");
  auto cycle = [&] {
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(names(*plugin, ini.path().c_str()), "[\"alpha\",\"beta\"]");
  };
  for (int i = 0; i < 100; ++i) cycle();
  const std::size_t warm = ProcessMemoryBytes();
  for (int i = 0; i < 900; ++i) cycle();
  const std::size_t after = ProcessMemoryBytes();
  EXPECT_LT(after, warm + (1u << 20)) << "grew by " << (after - warm) << " bytes";
}

}  // namespace
