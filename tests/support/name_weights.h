// The committed record of how Windows compares 8-bit names in the code
// pages where it adds up the accents of a letter and the marks after it
// (platform/cp<N>_name_weights.txt: 874, 1255, 1256 and 1258). The Win32
// program name_weight_fixture derives it from CompareStringA and
// LCMapStringA and checks it; the portable build compares by it and is
// tested against it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/name_folds.h"

// What a byte, or a pair the locale weighs as one letter, adds to a name's
// accents: nothing (a byte that is ignored, or a sign weighed apart from the
// letters), one weight for each letter it stands for, or a mark's weight,
// added to the accent before it (a mark at the start stands alone).
struct Accents {
  bool mark = false;
  std::vector<std::uint8_t> weights;  // one for a mark
};

// Two bytes the locale weighs as one letter: Thai's vowels written before
// their consonant, a Vietnamese vowel and the tone mark after it; or three,
// as Hungarian "dzs".
struct WeightedPair {
  std::string bytes;  // the two or three bytes
  // What stands for the pair with its accents set aside: bytes that are
  // rows of their own, or, when letter is set, the pair named there, a
  // letter that no byte is.
  std::string spelling;
  std::string letter;
  Accents accents;
};

struct WeightTable {
  // Each byte as the fold table spells it with accents set aside: by this
  // the bytes that differ in letter case alone meet.
  FoldTable rows;
  std::array<Accents, 256> accents;
  std::vector<WeightedPair> pairs;  // in byte order
};

bool ParseWeightTable(std::string_view text, WeightTable& table, std::string& error);
std::string FormatWeightTable(const WeightTable& table, unsigned codePage,
                              const std::string& localeName);

// The record's rule: the name read left to right, a row of three bytes of
// the table where one starts, else a pair, else a byte; the spelling of each joined, then the
// accents, each mark's weight added (modulo 256) to the accent before it, and the accents of 2 and
// below at the end left out. Two names are equal exactly when both agree.
std::string WeightedName(const WeightTable& table, std::string_view name);

// The bytes near which names differ from a change of letter case: marks,
// ignored bytes, bytes of more than one letter, pairs' bytes, bytes spelled
// as another, and one byte of each set of accents.
std::string WeightedBytes(const WeightTable& table);

// Names of each mark repeated up to 300 times, alone and after a letter,
// where its weights' sum passes 255 and starts again.
std::vector<std::string> MarkRuns(const WeightTable& table);

// Where the table has letters of three bytes: every name of four bytes of
// those of its pairs and triples, and of five of its triples', where
// letters overlap and follow one another ("dzsz", "ddzs").
std::vector<std::string> LetterRuns(const WeightTable& table);
