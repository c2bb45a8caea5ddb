// The one loop and its dispatch, with an appender per kind of character.
#include "sortkey/sort_key.h"

#include <cstring>

#include "sortkey/letter_pairs.h"

namespace inisections::sortkey {

namespace {

// A letter: what it stands for, its accents, and the letter a repeat mark
// after it looks back to. Where the letter is the unit it reads as, its
// row, which many units share, is the unit's marker, and the unit's bits
// are put in after it, without a branch, as these letters are most of a
// double-byte code page's.
[[gnu::always_inline]] inline void appendLetter(const Weights& w, char16_t unit, KeyState& state) {
  char row[sizeof w.letters];
  std::memcpy(row, w.letters, sizeof row);
  char bits[kUnitBytes];
  WriteUnitBits(bits, unit);
  for (std::size_t i = 0; i < kUnitBytes; ++i) row[1 + i] = w.asUnit ? bits[i] : row[1 + i];
  state.AppendLetterRow(row, w.letterCount);
  state.AppendAccents(w.accents, w.accentCount);
  state.havePrevious = true;
  state.previous = unit;
}

// A mark, whose accent joins the one before it.
void appendMark(const Weights& w, KeyState& state) {
  state.AppendLetters(w.letters, w.letterCount);
  state.AddToAccent(w.add);
}

void appendAccents(const ByteAccents& accents, KeyState& state) {
  if (accents.mark)
    state.AddToAccent(accents.weights[0]);
  else
    state.AppendAccents(accents.weights, accents.count);
}

// A pair or triple where one starts at s, else the byte alone; answers the
// bytes it takes.
std::size_t appendPairAt(const Weights& w, const unsigned char* s, std::size_t n,
                         const CharacterWeights& weights, KeyState& state) {
  const AccentPair* pair = PairAt(weights.PairsAndAccents(), s, n);
  if (pair == nullptr) {
    if (w.mark)
      appendMark(w, state);
    else
      appendLetter(w, s[0], state);
    return 1;
  }
  char letters[1 + 2 * sizeof pair->spelling];
  char* end = letters;
  if (pair->letter) {
    const std::size_t size = std::strlen(pair->spelling);
    *end++ = size == 3 ? kTripleMark : kPairMark;
    std::memcpy(end, pair->spelling, size);
    end += size;
  } else {
    end = WriteSpelling(end, pair->spelling, weights.AsciiFolds());
  }
  state.AppendLetters(letters, static_cast<std::size_t>(end - letters));
  appendAccents(pair->accents, state);
  return pair->length();
}

// The first unit a letter is compared as.
char16_t firstUnit(char16_t unit, const CharacterWeights& weights) {
  const Weights& w = weights.OfUnit(unit);
  return w.asUnit ? unit : w.first;
}

// A letter weighed again where a repeat mark looks back to it.
void appendAgain(char16_t unit, const CharacterWeights& weights, KeyState& state) {
  appendLetter(weights.OfUnit(unit), unit, state);
}

// A repeat or prolonged sound mark, which weighs by the letter before it
// (the record's targets and the letters a name looks back to are letters).
// It is no letter to look back to itself.
void appendRepeat(const Weights& mark, const CharacterWeights& weights, KeyState& state) {
  const bool had = state.havePrevious;
  const char16_t previous = state.previous;
  const ContextMarks::Repeat repeat = weights.Marks().RepeatAfter(had, previous);
  char letters[2 + 2 * kUnitBytes];
  char* end = letters;
  switch (repeat.as) {
    case ContextMarks::Repeat::kStart:
      *end++ = kRepeatMark;
      *end++ = kLone;
      break;
    case ContextMarks::Repeat::kOther:
      appendAgain(repeat.other, weights, state);
      break;
    case ContextMarks::Repeat::kOwn:
      *end++ = kRepeatMark;
      *end++ = kOwn;
      end = WriteUnitBits(end, firstUnit(previous, weights));
      state.AppendAccents(&kPlainAccent, 1);
      break;
    case ContextMarks::Repeat::kKana: {
      const char16_t part = firstUnit(previous, weights);
      const ContextRow* row = weights.Marks().Find(kDiacritic, part);
      *end++ = kRepeatMark;
      *end++ = kKana;
      end = WriteUnitBits(end, row != nullptr ? row->a : part);
      end = WriteUnitBits(end, mark.other);
      state.AppendAccents(&mark.add, 1);
      break;
    }
    case ContextMarks::Repeat::kCopy:
      appendAgain(previous, weights, state);
      break;
  }
  state.AppendLetters(letters, static_cast<std::size_t>(end - letters));
  state.havePrevious = had;
  state.previous = previous;
}

}  // namespace

std::string_view MakeSortKey(const CharacterWeights& weights, const unsigned char* s, std::size_t n,
                             KeyState& state) {
  for (std::size_t i = 0; i < n;) {
    const CharacterAt c = weights.At(s + i, n - i);
    const Weights& w = *c.weights;
    std::size_t used = c.length;
    switch (w.kind) {
      case Weights::kIgnored:
        break;
      case Weights::kLetter:
        appendLetter(w, c.unit, state);
        break;
      case Weights::kMark:
        appendMark(w, state);
        break;
      case Weights::kPairStart:
        used = appendPairAt(w, s + i, n - i, weights, state);
        break;
      case Weights::kRepeat:
        appendRepeat(w, weights, state);
        break;
    }
    i += used;
  }
  return state.Finish();
}

}  // namespace inisections::sortkey
