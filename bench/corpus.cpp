/*
 * Builds the benchmark input files as strings and writes them to disk. A file name ties a workload
 * to its contents: AllWorkloads and Cp932Workloads compose the names, and FileFor reads the
 * markers in them to choose a generator. Each generator starts its own Random from the seed mixed
 * with a size or constant, so a file does not depend on which others were built before it. Within
 * a generator every draw advances that Random, so adding, dropping or moving one changes what is
 * generated after it.
 */
#include "bench/corpus.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace bench {
namespace {

std::string countName(std::size_t n) {
  return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n);
}

// Each letter changes case on one draw in two. Digits and underscores use up no draw, because the
// letter test comes first.
std::string flipSomeCase(std::string name, Random& random) {
  const std::string original = name;
  for (char& c : name)
    if (std::isalpha(static_cast<unsigned char>(c)) && random.Below(2) == 0)
      c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c)
                                                                        : std::toupper(c));
  // A repeat that differs only by chance would not test the case folding.
  if (name == original) name[0] = static_cast<char>(std::toupper(name[0]));
  return name;
}

}  // namespace

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Both bounds can occur: Word(3, 10) has 3 + Below(8) characters, so 3 to 10. minLength must not
// exceed maxLength, or the unsigned difference wraps.
std::string Random::Word(std::size_t minLength, std::size_t maxLength) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t length = minLength + Below(maxLength - minLength + 1);
  std::string word;
  // The first character comes from the 26 letters, so no word starts with a digit. The bound of 36
  // leaves out the array's closing NUL.
  for (std::size_t i = 0; i < length; ++i) word += kLetters[Below(i == 0 ? 26 : 36)];
  return word;
}

std::string SectionFile(std::size_t keys, bool repeats, std::uint64_t seed) {
  Random random(seed ^ keys ^ (repeats ? 0xA5A5 : 0));
  std::string text = "[head]\nversion=1\nowner=bench\n\n[";
  text += kValuesSection;
  text += "]\n";
  std::vector<std::string> names;
  names.reserve(keys);
  for (std::size_t i = 0; i < keys; ++i) {
    std::string name;
    // The first repeat comes at i = 9, when names holds nine entries, so Below is not given zero.
    // Repeats are not added to names, so each goes back to an original: 10000 keys give 9000
    // originals, kept distinct by their index, and 1000 repeats.
    if (repeats && i % 10 == 9) {
      name = flipSomeCase(names[random.Below(names.size())], random);
    } else {
      name = "Key" + std::to_string(i) + "_" + random.Word(3, 10);
      names.push_back(name);
    }
    text += name + "=" + random.Word(4, 24) + "\n";
  }
  text += "\n[tail]\nend=1\n";
  return text;
}

std::string SectionFileCp932(std::size_t keys, bool repeats, std::uint64_t seed) {
  // Kanji, katakana, hiragana, the prolonged sound mark, and the fullwidth
  // letters A-Z, a-z (0x82 0x60 + n, 0x82 0x81 + n).
  static const char* const kLetters[] = {
      "\x90\xDD", "\x92\xE8", "\x96\xBC", "\x91\x4F", "\x95\x5C", "\x8E\xA6", "\x90\x46",
      "\x92\x6C", "\x90\x94", "\x8E\x9A", "\x83\x41", "\x83\x43", "\x83\x45", "\x83\x4A",
      "\x83\x4C", "\x83\x4E", "\x83\x54", "\x83\x56", "\x83\x58", "\x83\x67", "\x82\xA0",
      "\x82\xA2", "\x82\xA4", "\x82\xA9", "\x82\xAB", "\x82\xAD", "\x82\xB3", "\x82\xB5",
      "\x82\xB7", "\x82\xC6", "\x81\x5B"};
  constexpr std::size_t kKana = sizeof kLetters / sizeof kLetters[0];
  Random random(seed ^ keys ^ (repeats ? 0x932A5 : 0x932));
  const auto word = [&random](std::size_t minLength, std::size_t maxLength) {
    const std::size_t length = minLength + random.Below(maxLength - minLength + 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      // pick runs from 0 to 82, the 31 table entries first and then 52 letters. A pick of 31 gives
      // the trail byte 0x60, 57 gives 0x81 and 82 gives 0x9A.
      const std::size_t pick = random.Below(kKana + 52);
      if (pick < kKana) {
        text += kLetters[pick];
      } else {
        const std::size_t letter = pick - kKana;
        text += '\x82';
        text += static_cast<char>(letter < 26 ? 0x60 + letter : 0x81 + letter - 26);
      }
    }
    return text;
  };
  // The fullwidth letters of a name in the other case, some of them.
  const auto flipSome = [&random](std::string name) {
    bool flipped = false;
    for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
      if (static_cast<unsigned char>(name[i]) < 0x80) {
        // The loop's own += 2 still follows, so the net move is one byte. At i = 0 the subtraction
        // wraps and the addition brings it back to 1, which unsigned arithmetic permits.
        i -= 1;  // an ASCII byte: the next character starts after it
        continue;
      }
      const auto trail = static_cast<unsigned char>(name[i + 1]);
      if (name[i] != '\x82' || random.Below(2) == 0) continue;
      if (trail >= 0x60 && trail <= 0x79) {
        // The two ranges lie 0x21 apart, so 0x60 becomes 0x81 and 0x79 becomes 0x9A; the branch
        // below goes the other way.
        name[i + 1] = static_cast<char>(trail + 0x21);
        flipped = true;
      } else if (trail >= 0x81 && trail <= 0x9A) {
        name[i + 1] = static_cast<char>(trail - 0x21);
        flipped = true;
      }
    }
    // With no letter flipped, one more is appended, so the result always differs from the name
    // passed in.
    return flipped ? name : name + "\x82\x60";
  };
  std::string text = "[head]\nversion=1\nowner=bench\n\n[";
  text += kValuesSection;
  text += "]\n";
  std::vector<std::string> names;
  names.reserve(keys);
  for (std::size_t i = 0; i < keys; ++i) {
    std::string name;
    if (repeats && i % 10 == 9) {
      name = flipSome(names[random.Below(names.size())]);
    } else {
      // "Settings" and the key's number.
      name = "\x90\xDD\x92\xE8" + std::to_string(i) + "_" + word(3, 10);
      names.push_back(name);
    }
    text += name + "=" + word(4, 24) + "\n";
  }
  text += "\n[tail]\nend=1\n";
  return text;
}

std::vector<Workload> Cp932Workloads() {
  // FileFor depends on "_cp932" and "_repeats" in these file names. AllWorkloads leaves these
  // entries out, so WriteCorpus does not write their files.
  return {{"values_10k_cp932", "keys_10k_cp932.ini", Operation::kValues, kValuesSection, 10000, 1},
          {"values_10k_cp932_repeats", "keys_10k_cp932_repeats.ini", Operation::kValues,
           kValuesSection, 10000, 1}};
}

std::string SectionsFile(std::size_t sections, std::uint64_t seed) {
  Random random(seed ^ (sections << 8));
  std::string text;
  for (std::size_t i = 0; i < sections; ++i) {
    text += "[Section" + std::to_string(i) + "_" + random.Word(3, 12) + "]\n";
    text += "path=" + random.Word(5, 20) + "\n";
    text += "size=" + std::to_string(random.Below(100000)) + "\n";
  }
  return text;
}

std::string RealisticFile(std::uint64_t seed) {
  Random random(seed ^ 0x5EA1);
  std::string text =
      "; Settings of a fictional application\r\n; written by hand over years\r\n\r\n";
  // The size is checked only between sections, so the text ends with a whole section and may pass
  // 1000000 bytes. kRealisticSection is present only if s gets as far as 400, which matters when
  // sections are made longer or the limit lower.
  for (std::size_t s = 0; text.size() < 1000000; ++s) {
    char section[32];
    std::snprintf(section, sizeof section, "Module%04zu", s);
    if (random.Below(4) == 0) text += "# " + random.Word(5, 30) + "\r\n";
    text += std::string("[") + section + "]\r\n";
    const std::size_t keys = 5 + random.Below(40);
    std::set<std::string> used;
    for (std::size_t k = 0; k < keys; ++k) {
      std::string name = random.Word(3, 14);
      // A name already used in this section is skipped before its value is drawn, so a section can
      // have fewer lines than keys. Names from commented-out lines count as used too.
      if (!used.insert(name).second) continue;
      const std::string value = random.Word(1, 40);
      // Seven of the twelve outcomes give a special form; the other five give a plain name=value
      // line.
      switch (random.Below(12)) {
        case 0:
          text += "; " + name + "=" + value + "\r\n";
          break;  // commented out
        case 1:
          text += name + "=\"" + value + " " + random.Word(2, 8) + "\"\r\n";
          break;
        case 2:
          text += name + "='" + value + "'\r\n";
          break;
        case 3:
          text += name + "=\r\n";
          break;
        case 4:
          text += name + " = " + value + "\r\n";
          break;
        case 5:
          text += name + "=" + value + " ; " + random.Word(4, 20) + "\r\n";
          break;
        case 6:
          text += "#" + name + "=" + value + "\r\n";
          break;
        default:
          text += name + "=" + value + "\r\n";
          break;
      }
    }
    text += "\r\n";
  }
  return text;
}

// The 24 keys of the first section and the three sections are repeated as sizes in AllWorkloads,
// so change them together.
std::string SmallFile() {
  std::string text = "; small settings file\n\n[General]\n";
  Random random(kSeed ^ 50);
  for (int i = 0; i < 24; ++i)
    text += "option" + std::to_string(i) + "=" + random.Word(2, 16) + "\n";
  text += "\n[Window]\n";
  for (int i = 0; i < 12; ++i)
    text += "w" + std::to_string(i) + "=" + std::to_string(random.Below(2000)) + "\n";
  text += "\n[Recent]\n";
  for (int i = 0; i < 7; ++i)
    text += "file" + std::to_string(i) + "=/home/user/" + random.Word(3, 9) + ".txt\n";
  return text;
}

// Two opening lines, four sections of 29 lines each and two closing lines make 120.
std::string ShortFile() {
  std::string text = "; short settings file\n\n";
  Random random(kSeed ^ 120);
  for (const char* section : {"General", kShortSection, "Window", "Recent"}) {
    text += std::string("[") + section + "]\n";
    for (int i = 0; i < 27; ++i)
      text += random.Word(3, 12) + std::to_string(i) + "=" + random.Word(2, 24) + "\n";
    text += "\n";
  }
  text += "[End]\nlast=1\n";
  return text;
}

std::vector<Workload> AllWorkloads() {
  std::vector<Workload> all;
  // The "_1k", "_10k" and "_100k" in the names also serve the growth table of the library
  // benchmark, which finds the tenfold partner by replacing that text.
  for (std::size_t n : {1000, 10000, 100000}) {
    const std::string c = countName(n);
    all.push_back({"names_" + c, "sections_" + c + ".ini", Operation::kNames, "", n, 1});
    all.push_back({"values_" + c, "keys_" + c + ".ini", Operation::kValues, kValuesSection, n, 1});
    all.push_back({"values_" + c + "_repeats", "keys_" + c + "_repeats.ini", Operation::kValues,
                   kValuesSection, n, 1});
  }
  all.push_back({"realistic_names", "realistic.ini", Operation::kNames, "", 0, 1});
  all.push_back({"realistic_values", "realistic.ini", Operation::kValues, kRealisticSection, 0, 1});
  all.push_back({"small_names", "small.ini", Operation::kNames, "", 3, 10000});
  all.push_back({"small_values", "small.ini", Operation::kValues, kSmallSection, 24, 10000});
  return all;
}

std::string FileFor(const Workload& workload) {
  const std::string& f = workload.fileName;
  // This test has to come first: "keys_10k_cp932.ini" matches none of the later ones and would end
  // up in SectionFile, the fallback for every other name.
  if (f.find("_cp932") != std::string::npos)
    return SectionFileCp932(workload.size, f.find("_repeats") != std::string::npos);
  if (f == "realistic.ini") return RealisticFile();
  if (f == "small.ini") return SmallFile();
  if (f.rfind("sections_", 0) == 0) return SectionsFile(workload.size);
  return SectionFile(workload.size, f.find("_repeats") != std::string::npos);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes
  // buffered bytes, so its result can reveal a failure that fwrite did not.
  return std::fclose(file) == 0 && written;
}

bool WriteCorpus(const std::string& folder, std::string& error) {
  std::error_code code;
  // The error_code overload does not throw. If the folder could not be made, the first WriteFile
  // fails and supplies the message.
  std::filesystem::create_directories(folder, code);
  std::set<std::string> written;
  for (const Workload& workload : AllWorkloads()) {
    // Workloads can share a file, as the two on realistic.ini do, so 13 workloads yield 11 files.
    if (!written.insert(workload.fileName).second) continue;
    const std::string path = folder + "/" + workload.fileName;
    if (!WriteFile(path, FileFor(workload))) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace bench
