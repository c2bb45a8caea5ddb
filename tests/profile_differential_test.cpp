// Compares our reader with kernel32's GetPrivateProfileStringA, byte for
// byte over the whole buffer, on the fixture files and on seeded random INI
// files. Win32 only; under Wine it checks us against Wine's kernel32.
//
// usage: profile_differential_test [fixture-dir] [random-files] [seed]
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reader/profile_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8_edges.h"

namespace {

using inisections::profile::ParseProfile;
using inisections::profile::ReadProfileString;

// Answers fetched with this size give the names and lengths that the smaller sizes are chosen
// from.
constexpr unsigned kBig = 1 << 16;
// Bytes added past the size a call is told. Both sides fill them with 0xCC, so a write beyond the
// stated size shows up as a difference.
constexpr unsigned kGuard = 16;
// Later mismatches are still counted, only not printed.
constexpr int kMaxReports = 10;
const std::vector<std::string> kNoNames;

struct Answer {
  DWORD result = 0;
  std::vector<unsigned char> bytes;
};

// The backslash is escaped too, so a printed \x5C can't be confused with literal text. Taking each
// byte as unsigned makes 0xC4 print as \xC4 rather than sign-extended.
std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Keeps a NULL argument apart from an empty string, since the two ask for different things: a NULL
// key requests the key list, an empty one the unnamed key.
std::string Shown(const char* s) { return s ? "\"" + Escape(s) + "\"" : "NULL"; }

// The NUL-separated names of a list answer.
std::vector<std::string> SplitList(const Answer& a) {
  // The result counts the NUL after each name but not the list's final NUL. For "ab", "cd" it is
  // 6: i goes 0, 3, 6 and the loop ends. An empty name inside the list advances i by one and is
  // kept.
  std::vector<std::string> names;
  const char* p = reinterpret_cast<const char*>(a.bytes.data());
  for (DWORD i = 0; i < a.result;) {
    std::string name(p + i);
    i += static_cast<DWORD>(name.size()) + 1;
    names.push_back(name);
  }
  return names;
}

// Also false when the code page can't be queried or its characters may run longer than two bytes,
// so differences there count as mismatches.
bool DoubleByte() {
  CPINFO info = {};
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
}

// Puts the same requests to kernel32, through a temporary file, and to our reader, through the
// parsed bytes. CompareFile sets up the path, the parsed profile and the report context, then
// walks the sections; CompareSection walks the keys, and Compare judges each request. Requests are
// valid only after that setup, while the counters run on over all files.
class Comparer {
 public:
  // Compares one file; context says where it came from when it fails.
  void CompareFile(const std::string& bytes, const std::string& context,
                   const std::vector<std::string>& extraNames) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // The process id keeps runs in parallel off each other's file. The path must have a folder,
    // since Windows looks up a bare profile name in its own directory.
    path_ = std::string(dir) + "isect_diff_" + std::to_string(GetCurrentProcessId()) + ".ini";
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) {
      std::printf("cannot write %s\n", path_.c_str());
      // Counted as a mismatch so that main's exit code reports the failure.
      ++mismatches_;
      return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Both pointers refer to the caller's arguments, which main passes as temporaries, so they
    // must not be used once this call returns.
    bytes_ = &bytes;
    context_ = &context;
    // UTF files have to be converted to the code page kernel32 answers in, or letters above 0x7F
    // would differ.
    parsed_ = ParseProfile(bytes, GetACP());
    ++files_;

    // The names to try come from kernel32's list, not ours, so a section our reader misses is
    // still requested.
    const Answer sections = Request(nullptr, nullptr, nullptr, kBig);
    CompareSizes(nullptr, nullptr, nullptr, sections.result, true);

    std::vector<std::string> sectionNames = SplitList(sections);
    sectionNames.insert(sectionNames.end(), extraNames.begin(), extraNames.end());
    // The empty name asks for the keys before any header.
    sectionNames.push_back("");
    sectionNames.push_back("no such section");
    std::set<std::string> seen;
    for (const std::string& name : sectionNames) {
      bool primary = true;
      for (const std::string& s : Variants(name)) {
        // Each distinct spelling is compared once per file. The extra key names are tried only
        // under a name as given, not under its variants, which limits the number of requests.
        if (seen.insert(s).second) CompareSection(s, primary ? extraNames : kNoNames);
        primary = false;
      }
    }
    DeleteFileA(path_.c_str());
  }

  int files() const { return files_; }
  long requests() const { return requests_; }
  int mismatches() const { return mismatches_; }
  int cutDifferences() const { return cutDifferences_; }

 private:
  // The name as given, and as case and white-space variants of it. Case is
  // also flipped for the letters of 1252 above 0x7F.
  static std::vector<std::string> Variants(const std::string& name) {
    std::string upper = name, lower = name, flipped = name;
    // The cast matters: toupper is undefined for negative values, which bytes above 0x7F would be
    // where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : flipped) {
      const auto u = static_cast<unsigned char>(c);
      // In 1252 the two cases lie 0x20 apart here, so 0xC4 becomes 0xE4. 0xD7 and 0xF7 are the
      // multiplication and division signs, and 0xDF and 0xFF have no partner at that distance.
      if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        c = static_cast<char>(u + 0x20);
      else if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        c = static_cast<char>(u - 0x20);
    }
    // The unchanged name must stay first, because CompareFile takes the first entry as the primary
    // one.
    return {name, upper, lower, flipped, " " + name + " ", "\t" + name, name + "x"};
  }

  // The key list of section, then values of the keys it lists (with their
  // variants), of names, of an unnamed key and of an absent key.
  void CompareSection(const std::string& section, const std::vector<std::string>& names) {
    const Answer keys = Request(section.c_str(), nullptr, nullptr, kBig);
    CompareSizes(section.c_str(), nullptr, nullptr, keys.result, true);
    // 4 is the length of "dflt", so if the default answers, it is tried at sizes just below and
    // above what it needs.
    CompareSizes(section.c_str(), nullptr, "dflt", 4, false);
    Compare(section.c_str(), nullptr, "'q'", kBig);

    std::vector<std::string> keyNames;
    for (const std::string& listed : SplitList(keys)) {
      for (const std::string& k : Variants(listed)) keyNames.push_back(k);
    }
    keyNames.insert(keyNames.end(), names.begin(), names.end());
    keyNames.push_back("");
    keyNames.push_back("no such key");
    std::set<std::string> seen;
    for (const std::string& k : keyNames) {
      if (!seen.insert(k).second) continue;
      const Answer value = Request(section.c_str(), k.c_str(), nullptr, kBig);
      CompareSizes(section.c_str(), k.c_str(), nullptr, value.result, false);
      // The modulus below must equal the number of entries. They cover trailing spaces, paired
      // quotes and a lone quote.
      static const char* const kDefaults[] = {"", "d", "dflt  ", "'q'", "  ", "\"q", "'q' "};
      const char* def = kDefaults[requests_ % 7];
      Compare(section.c_str(), k.c_str(), def, kBig);
      // This size leaves no room for the NUL after the unstripped default: "d" gets one byte, and
      // "" gets size 0.
      Compare(section.c_str(), k.c_str(), def, static_cast<unsigned>(std::strlen(def)));
    }
  }

  // Sizes around the full answer's length, so truncation is compared too.
  void CompareSizes(const char* section, const char* key, const char* def, DWORD full, bool list) {
    // A list ends in two NULs and a value in one, hence the wider range for lists. A list result
    // of 6 gives sizes 0 to 8 and kBig: 7 cuts it, 8 holds it whole.
    std::set<unsigned> sizes = {0, 1, 2, 3, kBig};
    if (list) sizes.insert(4);
    for (int d = list ? -2 : -1; d <= (list ? 2 : 1); ++d) {
      // Signed arithmetic, so that a full length of 0 minus 1 is dropped by the test below instead
      // of wrapping to a huge size.
      const long s = static_cast<long>(full) + d;
      if (s > 0 && s < static_cast<long>(kBig)) sizes.insert(static_cast<unsigned>(s));
    }
    for (unsigned size : sizes) Compare(section, key, def, size);
  }

  Answer Request(const char* section, const char* key, const char* def, unsigned size) {
    Answer a;
    // The guard also keeps the buffer non-empty when size is 0.
    a.bytes.assign(size + kGuard, 0xCC);
    a.result = GetPrivateProfileStringA(section, key, def, reinterpret_cast<char*>(a.bytes.data()),
                                        size, path_.c_str());
    return a;
  }

  void Compare(const char* section, const char* key, const char* def, unsigned size) {
    ++requests_;
    const Answer windows = Request(section, key, def, size);
    Answer ours;
    // Must be the same fill as in Request, or bytes neither side writes would compare as
    // different.
    ours.bytes.assign(size + kGuard, 0xCC);
    ours.result = ReadProfileString(parsed_.get(), section, key, def,
                                    reinterpret_cast<char*>(ours.bytes.data()), size);
    if (windows.result == ours.result && windows.bytes == ours.bytes) return;
    // In a double-byte code page Windows cuts an answer in UTF-16 and then
    // converts what is left into the buffer, which a two-byte character may
    // not fit; we cut in bytes. The library never meets a cut answer, as it
    // grows the buffer until the answer fits: such answers are counted apart.
    if (DoubleByte() && Request(section, key, def, kBig).result + 2 > size) {
      ++cutDifferences_;
      return;
    }
    if (++mismatches_ > kMaxReports) return;
    std::printf("MISMATCH %s\n  file (%u bytes): \"%s\"\n", context_->c_str(),
                static_cast<unsigned>(bytes_->size()), Escape(*bytes_).c_str());
    std::printf("  request: section=%s key=%s def=%s size=%u\n", Shown(section).c_str(),
                Shown(key).c_str(), Shown(def).c_str(), size);
    auto show = [](const char* who, const Answer& a) {
      // Built from iterators because the answer holds NULs, and the whole buffer is shown, guard
      // included.
      std::printf("  %s: %lu \"%s\"\n", who, static_cast<unsigned long>(a.result),
                  Escape(std::string(a.bytes.begin(), a.bytes.end())).c_str());
    };
    show("kernel32", windows);
    show("ours    ", ours);
  }

  std::string path_;
  const std::string* bytes_ = nullptr;
  const std::string* context_ = nullptr;
  std::shared_ptr<const inisections::profile::ParsedProfile> parsed_;
  int files_ = 0;
  // Counts compared requests only, not the extra ones made to learn names and lengths. It also
  // picks the default in CompareSection.
  long requests_ = 0;
  int mismatches_ = 0;
  int cutDifferences_ = 0;
};

// Seeded random INI files mixing everything the reader has rules for.
class RandomIni {
 public:
  explicit RandomIni(std::uint32_t seed) : rng_(seed) {
    // The unit the code page writes as the byte FF, where FF is a character.
    const char ff = '\xFF';
    wchar_t unit = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &ff, 1, &unit, 1) == 1) ffUnit_ = unit;
  }

  // Names that requests should try besides those the answers list.
  static std::vector<std::string> RequestNames() {
    return {"a",    "A",  "Sec", "key",  "x y",   "\xC4", "\xE4", "\x8A",
            "\x9A", ";c", "#h",  "noeq", "[open", "k",    "K"};
  }

  std::string Next() {
    const int encoding = Pick(20);
    utf_ = encoding >= 10;  // 0-9 ANSI, 10-14 UTF-8, 15-18 UTF-16LE, 19 BE.
    std::u32string text;
    const int lines = Pick(14);
    const char32_t* const endings[] = {U"\r\n", U"\n", U"\r", U"\n\r", U"\r\r\n"};
    const int fixedEnding = Pick(6);
    for (int i = 0; i < lines; ++i) {
      text += Line();
      if (i + 1 < lines || Pick(3)) {
        text += endings[fixedEnding < 5 ? fixedEnding : Pick(5)];
      }
    }
    // A file that ends inside a character or right after one, with no
    // line break: a lead byte alone, a two-byte character, a UTF-8
    // sequence cut short.
    std::string tail;
    if (Pick(6) == 0) {
      static const char* const kAnsiEnds[] = {"\x81",  "\xE0",  "\x81\x5D", "\x82\xA0",
                                              "=\x81", "]\x8A", "\x81]"};
      static const char* const kUtf8Ends[] = {"\xC3",     "\xE2\x82",     "\xF0\x90\x80",
                                              "\xC3\xA9", "\xEF\xBC\xBD", "\xF4\x8F\xBF\xBF"};
      tail = encoding < 10 ? kAnsiEnds[Pick(7)] : encoding < 15 ? kUtf8Ends[Pick(6)] : "";
    }
    if (encoding < 10) return Ansi(text) + tail;
    if (encoding < 15) return Utf8(text) + tail;
    return Utf16(text, encoding < 19);
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::u32string Blanks() {
    static const char32_t kBlank[] = {' ', '\t', 0x0B, 0x0C, 0x1A, 0xA0};
    std::u32string s;
    for (int n = Pick(4) == 0 ? Pick(3) + 1 : 0; n > 0; --n) {
      // Three picks in four take a space or tab, the first two entries; the rest draw on the whole
      // table, including 0xA0, which the reader does not treat as blank.
      s += kBlank[Pick(Pick(4) == 0 ? 6 : 2)];
    }
    return s;
  }

  char32_t OddChar() {
    // Bytes above 0x7F, NUL, quotes, and (in UTF files) characters 1252
    // lacks, among them look-alikes of '=', '[', ']', ';', space and the
    // quotes, and the one the code page writes as FF.
    static const char32_t kAnsi[] = {0x00, 0xC4, 0xE4, 0x8A, 0x9A, 0x81, 0xFF,
                                     '\'', '"',  '=',  ']',  '[',  ';',  '#'};
    static const char32_t kWide[] = {0x0100, 0x0130, 0x3000,  0xFF1D, 0xFF3B, 0xFF3D,
                                     0xFF1B, 0x2000, 0x1F600, 0x20AC, 0x0178, 0xFEFF};
    if (utf_ && Pick(3) == 0)
      return Pick(4) == 0 ? LookalikeQuote() : Pick(6) == 0 ? ffUnit_ : kWide[Pick(12)];
    return kAnsi[Pick(14)];
  }

  // Characters that some code page writes as a quote or a bracket, or
  // that look like one: none of them is one in the file.
  char32_t LookalikeQuote() {
    static const char32_t kLookalikes[] = {0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2032,
                                           0x2033, 0x00B4, 0x0060, 0x02BC, 0x02DD, 0xFF02, 0xFF07,
                                           0x00AB, 0x00BB, 0x2039, 0x203A, 0x3010, 0x3011, 0xFF3B,
                                           0xFF3D, 0x2329, 0x232A, 0xFF5B, 0xFF5D, 0x301A, 0x301B};
    return kLookalikes[Pick(28)];
  }

  // Two-byte characters whose trail byte is a structural one where a lead
  // byte leads it (0x81 and 0xE0 lead in 932, 936, 949 and 950): in a
  // single-byte code page the same bytes are two characters.
  std::u32string StructuralTrail() {
    static const char32_t kLeads[] = {0x81, 0xE0, 0x8A};
    static const char32_t kTrails[] = {']', '=', '[', '\\', 'A', 'a', ';', '"', '\''};
    return std::u32string{kLeads[Pick(3)], kTrails[Pick(9)]};
  }

  std::u32string Name() {
    static const char* const kPool[] = {"a",    "A",    "Sec",  "SEC",  "sec", "key", "x y",
                                        "\xC4", "\xE4", "\x8A", "\x9A", "k",   "K"};
    std::u32string s;
    // A name of any length up to past the widest block of the fast paths,
    // so that the '=' or ']' after it, or a two-byte character in it, lands
    // at every offset of the blocks.
    if (Pick(5) == 0) {
      for (int n = Pick(41); n > 0; --n) s += static_cast<char32_t>('n' + Pick(2));
      if (Pick(2) == 0) s += StructuralTrail();
      return s;
    }
    // A name that a NUL cuts to nothing, or cuts short.
    if (Pick(12) == 0) s += char32_t{0};
    if (Pick(10) == 0) s += StructuralTrail();
    if (Pick(4) != 0) {
      for (const char* p = kPool[Pick(13)]; *p; ++p) {
        s += static_cast<unsigned char>(*p);
      }
    }
    for (int n = Pick(3); n > 0; --n) {
      s += Pick(3) == 0 ? OddChar() : static_cast<char32_t>('a' + Pick(4));
    }
    return s;
  }

  std::u32string Value() {
    std::u32string s;
    const int quote = Pick(6);
    if (quote == 1) s += '\'';
    if (quote == 2) s += '"';
    for (int n = Pick(6); n > 0; --n) {
      const int k = Pick(8);
      s += k == 0   ? OddChar()
           : k == 1 ? char32_t{' '}
           : k == 2 ? char32_t{'='}
                    : char32_t('a' + Pick(26));
    }
    if (quote == 1 || (quote == 3 && Pick(2))) s += '\'';
    if (quote == 2 || quote == 4) s += '"';
    // A real quote at the start and a look-alike at the end.
    if (quote == 5) s = (Pick(2) ? U"\"" : U"'") + s + LookalikeQuote();
    return s;
  }

  std::u32string Line() {
    std::u32string s = Blanks();
    switch (Pick(12)) {
      case 0:
      case 1:
        s += U"[" + Blanks() + Name() + Blanks();
        if (Pick(6)) s += U"]";
        // With "]x" the line has a later bracket, which then ends the name instead of the first.
        if (Pick(5) == 0) s += Pick(2) ? U"]x" : U" tail";
        break;
      case 2:
        s += U"[]";
        break;
      case 3:
        s += Pick(2) ? U";" : U"#";
        s += Name() + U"=" + Value();
        break;
      case 4:
        s += Name();  // No '='.
        break;
      case 5:
        s += U"=" + Value();
        break;
      case 6:
        break;  // Empty or blank line.
      default:
        s += Name() + Blanks() + U"=" + Blanks() + Value();
        break;
    }
    return s + Blanks();
  }

  std::string Ansi(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
      // The generator keeps to 0xFF and below when utf_ is false, so '?' is only a fallback.
      out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
  }

  std::string Utf8(const std::u32string& text) {
    std::string out = "\xEF\xBB\xBF";
    for (char32_t c : text) {
      if (Pick(40) == 0) {
        // Broken sequences: a stray continuation, a cut lead, an overlong.
        // Broken sequences, and the edges of well-formed UTF-8.
        static const char* const kBroken[] = {
            "\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
        constexpr int kEdges = static_cast<int>(sizeof kUtf8Edges / sizeof kUtf8Edges[0]);
        const int k = Pick(7 + kEdges);
        if (k < 7) {
          out += kBroken[k];
        } else {
          out.append(kUtf8Edges[k - 7].bytes.data(), kUtf8Edges[k - 7].bytes.size());
        }
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }

  std::string Utf16(const std::u32string& text, bool little) {
    std::string out;
    auto unit = [&](char16_t u) {
      const char lo = static_cast<char>(u & 0xFF);
      const char hi = static_cast<char>(u >> 8);
      out += little ? lo : hi;
      out += little ? hi : lo;
    };
    // Going through unit gives the mark the file's own byte order: FF FE for little endian, FE FF
    // for big.
    unit(0xFEFF);
    for (char32_t c : text) {
      if (Pick(60) == 0) unit(0xD800);  // A lone surrogate.
      if (c < 0x10000) {
        unit(static_cast<char16_t>(c));
      } else {
        // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
        unit(static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10)));
        unit(static_cast<char16_t>(0xDC00 | ((c - 0x10000) & 0x3FF)));
      }
    }
    // An odd length is left out: Windows then reads past the end of its copy.
    return out;
  }

  std::mt19937 rng_;
  bool utf_ = false;
  char32_t ffUnit_ = 0xFF;
};

// The UTF-8 rows that the reader's decoder is held to, against the
// service's own decoding; the count of rows it decodes otherwise.
int CheckUtf8Edges() {
  int wrong = 0;
  for (const Utf8Edge& edge : kUtf8Edges) {
    wchar_t units[16];
    const int n = MultiByteToWideChar(CP_UTF8, 0, edge.bytes.data(),
                                      static_cast<int>(edge.bytes.size()), units, 16);
    if (n >= 0 && std::u16string(units, units + n) == edge.units) continue;
    ++wrong;
    std::printf("UTF-8 row \"%s\": kernel32 decodes it otherwise (%d units)\n", edge.name, n);
  }
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string fixtureDir = argc > 1 ? argv[1] : "tests/fixtures/reader";
  const int randomFiles = argc > 2 ? std::atoi(argv[2]) : 300;
  const std::uint32_t seed = argc > 3
                                 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10))
                                 : static_cast<std::uint32_t>(GetTickCount());
  std::printf("seed %lu, code page %u\n", static_cast<unsigned long>(seed), GetACP());

  const int wrongRows = CheckUtf8Edges();
  Comparer comparer;
  const std::vector<std::string> names = RandomIni::RequestNames();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((fixtureDir + "\\*.ini").c_str(), &found);
  int fixtures = 0;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string path = fixtureDir + "\\" + found.cFileName;
      comparer.CompareFile(ReadFileBytes(path), "fixture " + path, names);
      ++fixtures;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  if (fixtures == 0) std::printf("no fixtures found in %s\n", fixtureDir.c_str());

  RandomIni random(seed);
  for (int i = 0; i < randomFiles; ++i) {
    comparer.CompareFile(random.Next(),
                         "seed " + std::to_string(seed) + " file " + std::to_string(i), names);
  }
  std::printf("%d files (%d fixtures), %ld requests, %d mismatches, %d cut answers apart\n",
              comparer.files(), fixtures, comparer.requests(), comparer.mismatches(),
              comparer.cutDifferences());
  return comparer.mismatches() == 0 && wrongRows == 0 && fixtures > 0 ? 0 : 1;
}
