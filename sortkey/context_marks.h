// A double-byte code page's record of the marks whose weight depends on the
// characters around them (platform/cp<N>_context_marks.txt): the sound marks
// that add to the diacritic weight before them, the repeat and prolonged
// sound marks that weigh as the character before them, the characters that
// weigh as another but for their diacritic weight, and those without one.
// Each kind's rows are one run of the record, found by unit.
#pragma once

#include "sortkey/name_tables.h"

namespace inisections::sortkey {

class ContextMarks {
 public:
  // rows: a record closed by a kContextEnd row; null for none.
  explicit ContextMarks(const ContextRow* rows);

  // The row of that kind whose units hold unit, or null.
  const ContextRow* Find(ContextKind kind, char16_t unit) const;

  // What a repeat mark weighs as where the character before it is previous
  // (none at a name's start): as at the start, as a copy that no character
  // spells, as the kana with the mark's kind, as another unit, or as a copy
  // of previous.
  struct Repeat {
    enum As { kStart, kOwn, kKana, kOther, kCopy } as;
    char16_t other;  // kOther: the unit
  };
  Repeat RepeatAfter(bool havePrevious, char16_t previous) const;

  // The rows of one kind, in unit order.
  struct Span {
    const ContextRow* first;
    const ContextRow* last;
    const ContextRow* begin() const { return first; }
    const ContextRow* end() const { return last; }
  };
  const Span& Rows(ContextKind kind) const { return spans_[kind]; }

 private:
  Span spans_[kContextEnd] = {};
};

}  // namespace inisections::sortkey
