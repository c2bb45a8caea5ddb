// Building the lookup: each byte's row from the fold rows and accents, the
// ASCII folds the plain names take, and a double-byte code page's unit
// rows from its unit folds and its record of marks.
#include "sortkey/character_weights.h"

#include <algorithm>
#include <memory>

#include "sortkey/key_state.h"

namespace inisections::sortkey {

CharacterWeights::CharacterWeights(const CodePageNames& tables)
    : number_(tables.number),
      doubleByte_(tables.units.begin != nullptr),
      accents_(tables.accents),
      folds_(tables.units),
      marks_(tables.context) {
  const FoldRows& rows = *tables.rows;
  // ASCII bytes fold by the code page's table in every locale: the service
  // folds "I" and "i" together under tr-TR as well. The key byte of a
  // letter pair is its small letter, as the C library's would be.
  asciiFold_[0] = 0;
  for (int c = 1; c < 0x80; ++c) {
    const auto r = static_cast<unsigned char>(rows[c][0]);
    if (r == 0 || r >= 0x80 || rows[c][1] != '\0') {
      asciiFold_[c] = -1;
      continue;
    }
    const bool pair = r >= 'A' && r <= 'Z' && static_cast<unsigned char>(rows[r + 32][0]) == r &&
                      rows[r + 32][1] == '\0';
    asciiFold_[c] = pair ? r + 32 : r;
  }
  bool startsPair[256] = {};
  for (const AccentPair* p = accents_.pairs; p != accents_.pairsEnd; ++p)
    startsPair[p->bytes[0]] = true;
  // A double-byte code page weighs its ASCII bytes as units too.
  const int bytes = doubleByte_ ? 0x80 : 0x100;
  for (int c = 0; c < bytes; ++c) {
    Weights& w = bytes_[c];
    if (doubleByte_) {
      w = weighUnit(static_cast<char16_t>(c));
      continue;
    }
    char* end = w.letters;
    if (c < 0x80 && asciiFold_[c] >= 0)
      *end++ = static_cast<char>(asciiFold_[c]);
    else
      end = WriteSpelling(end, rows[c], asciiFold_);
    w.letterCount = static_cast<std::uint8_t>(end - w.letters);
    w.first = static_cast<char16_t>(c);
    const ByteAccents accents = accents_.bytes != nullptr ? accents_.bytes[c] : ByteAccents{};
    w.mark = accents.mark;
    if (accents.mark) {
      w.add = accents.weights[0];
    } else {
      w.accentCount = accents.count;
      std::copy(accents.weights, accents.weights + accents.count, w.accents);
    }
    if (startsPair[c])
      w.kind = Weights::kPairStart;
    else if (accents.mark)
      w.kind = Weights::kMark;
    else
      w.kind = w.letterCount + w.accentCount != 0 ? Weights::kLetter : Weights::kIgnored;
  }
}

CharacterWeights::~CharacterWeights() { delete units_.load(); }

// A unit's weights by the record of marks and the unit folds: a sound mark
// adds to the diacritic weight before it, a repeat mark looks back, any
// other unit weighs as the units its fold row lists (itself where it has
// none), each as the base the record gives it, with its diacritic weight
// (kPlainAccent, the record's, or none for a bare unit).
Weights CharacterWeights::weighUnit(char16_t unit) const {
  Weights w;
  if (const ContextRow* accent = marks_.Find(kAccent, unit)) {
    w.kind = Weights::kMark;
    w.add = accent->weight;
    return w;
  }
  if (const ContextRow* repeat = marks_.Find(kRepeat, unit)) {
    w.kind = Weights::kRepeat;
    w.add = repeat->weight;
    w.other = repeat->a;
    return w;
  }
  const char16_t* parts = &unit;
  std::size_t count = 1;
  const UnitFold* row =
      std::lower_bound(folds_.begin, folds_.end, unit,
                       [](const UnitFold& fold, char16_t wanted) { return fold.unit < wanted; });
  if (row != folds_.end && row->unit == unit) {
    parts = row->as;
    count = static_cast<std::size_t>(std::find(row->as, row->as + 4, 0) - row->as);
  }
  if (count == 0) return w;
  w.kind = Weights::kLetter;
  w.first = parts[0];
  char* end = w.letters;
  for (std::size_t i = 0; i < count; ++i) {
    const ContextRow* diacritic = marks_.Find(kDiacritic, parts[i]);
    end = WriteUnit(end, diacritic != nullptr ? diacritic->a : parts[i], asciiFold_);
    if (marks_.Find(kBare, parts[i]) == nullptr)
      w.accents[w.accentCount++] = diacritic != nullptr ? diacritic->weight : kPlainAccent;
  }
  w.letterCount = static_cast<std::uint8_t>(end - w.letters);
  return w;
}

const CharacterWeights::Units& CharacterWeights::buildUnits() const {
  std::call_once(unitsOnce_, [this] {
    auto units = std::make_unique<Units>();
    units->page = codepage::Find(number_);
    units->places.assign(0x10000, 0);
    units->weights.resize(2);
    for (Weights& w : units->weights) {
      w.kind = Weights::kLetter;
      w.asUnit = true;
      w.letters[0] = kUnitMark;
      w.letterCount = 1 + kUnitBytes;
    }
    units->weights[0].accentCount = 1;
    units->weights[0].accents[0] = kPlainAccent;
    const auto list = [&](unsigned unit, const Weights& weights) {
      std::uint16_t& place = units->places[unit];
      if (place != 0) return;
      place = static_cast<std::uint16_t>(units->weights.size());
      units->weights.push_back(weights);
    };
    // A pair may read as an ASCII unit, which weighs as the byte does.
    for (unsigned unit = 0; unit < 0x80; ++unit) list(unit, bytes_[unit]);
    for (const UnitFold* row = folds_.begin; row != folds_.end; ++row)
      list(row->unit, weighUnit(row->unit));
    for (ContextKind kind : {kAccent, kRepeat, kDiacritic})
      for (const ContextRow& row : marks_.Rows(kind))
        for (unsigned unit = row.first; unit <= row.last; ++unit)
          list(unit, weighUnit(static_cast<char16_t>(unit)));
    for (const ContextRow& row : marks_.Rows(kBare))
      for (unsigned unit = row.first; unit <= row.last; ++unit)
        if (units->places[unit] == 0) units->places[unit] = 1;
    units->pairPlaces.assign(0x10000, 0);
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
      if (!codepage::IsLead(*units->page, static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0; trail < 0x100; ++trail) {
        const char16_t unit = codepage::DecodePair(*units->page, static_cast<unsigned char>(lead),
                                                   static_cast<unsigned char>(trail));
        units->pairPlaces[lead << 8 | trail] = units->places[unit];
      }
    }
    units_.store(units.release(), std::memory_order_release);
  });
  return *units_.load(std::memory_order_acquire);
}

const Weights& CharacterWeights::OfUnit(char16_t unit) const { return units().of(unit); }

}  // namespace inisections::sortkey
