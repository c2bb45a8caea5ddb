// The committed record of how Windows compares 8-bit names in a
// single-byte code page (platform/cp<N>_name_folds.txt, one for each), and
// the names both builds check it on. The Win32 program name_fold_fixture derives the record from
// CompareStringA and LCMapStringA and checks it; the portable build folds by
// it and its comparison is tested against it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// For each byte 1-255 the bytes that stand for it when names are compared:
// itself or its other letter case, two letters for a ligature, or nothing
// for a byte the service ignores. A row is spelled in bytes that are rows of
// their own, so that "AE" and the ligature meet.
using FoldTable = std::array<std::string, 256>;

// Reads a table written by FormatFoldTable; false, with the reason in
// error, when a row is missing or malformed.
// A row may end in a note after "#"; FormatFoldTable writes notes[c] there.
bool ParseFoldTable(std::string_view text, FoldTable& table, std::string& error);
// The header names the code page and the Windows locale it was derived in.
std::string FormatFoldTable(const FoldTable& table, const std::array<const char*, 256>& notes,
                            unsigned codePage, const std::string& localeName);

// The bytes where a table does more than change a letter's case: each byte
// whose row is empty or longer than one byte, and the bytes of that row.
// Every one- and two-byte name covers the rest.
std::string ExpandingBytes(const FoldTable& table);

// The record's rule: two names are equal exactly when their bytes, each
// replaced by its row, spell the same string.
std::string FoldedName(const FoldTable& table, std::string_view name);

// Every name of one and of two bytes, every three-byte name over bytes that
// fold in some way or stand near one that does, and seeded random names,
// short ones over those bytes (so that equal names meet) and long ones over
// all bytes. The bytes of moreNear join those that three-byte and short
// random names are made of. With longerOneIn above 1, a seeded sample of
// one in that many of the three-byte names is kept, for the builds where
// each name costs many times its plain price (the sanitizers); the one- and
// two-byte names and the random ones are always all there.
std::vector<std::string> NamesToCompare(std::string_view moreNear = {}, unsigned longerOneIn = 1);

using NameKeyFunction = std::function<std::string(const std::string&)>;
using NameCompareFunction = std::function<bool(const std::string&, const std::string&)>;

// Names that the two keys group differently: each line names a name and the
// first names the expected and the actual key put beside it.
std::vector<std::string> GroupingDifferences(const std::vector<std::string>& names,
                                             const NameKeyFunction& expected,
                                             const NameKeyFunction& actual, std::size_t maxReports);

// Checks a comparison against the keys that stand for it: each name equal to
// the first name of its key, and names of neighbouring keys (in the keys'
// byte order) unequal. Lines name the names that break it.
std::vector<std::string> ComparisonDifferences(const std::vector<std::string>& names,
                                               const NameKeyFunction& key,
                                               const NameCompareFunction& equal,
                                               std::size_t maxReports);

// A name as hex bytes, "-" for the empty name.
std::string HexName(std::string_view name);
