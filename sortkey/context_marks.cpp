// The record of marks, each kind's run found once, and the rule a repeat
// mark weighs by.
#include "sortkey/context_marks.h"

#include <algorithm>

namespace inisections::sortkey {

namespace {
// The record of a code page without marks.
constexpr ContextRow kNoMarks[] = {{0, 0, 0, kContextEnd, 0}};
}  // namespace

ContextMarks::ContextMarks(const ContextRow* rows) {
  const ContextRow* row = rows != nullptr ? rows : kNoMarks;
  for (int kind = 0; kind < kContextEnd; ++kind) {
    spans_[kind].first = row;
    while (row->kind == kind) ++row;
    spans_[kind].last = row;
  }
}

const ContextRow* ContextMarks::Find(ContextKind kind, char16_t unit) const {
  const Span& span = spans_[kind];
  const ContextRow* after =
      std::upper_bound(span.begin(), span.end(), unit,
                       [](char16_t wanted, const ContextRow& row) { return wanted < row.first; });
  if (after == span.begin() || unit > (after - 1)->last) return nullptr;
  return after - 1;
}

ContextMarks::Repeat ContextMarks::RepeatAfter(bool havePrevious, char16_t previous) const {
  if (!havePrevious || Find(kAfterLone, previous) != nullptr) return {Repeat::kStart, 0};
  if (const ContextRow* as = Find(kAfterAs, previous)) return {Repeat::kOther, as->a};
  if (Find(kAfterOwn, previous) != nullptr) return {Repeat::kOwn, 0};
  if (Find(kAfterKana, previous) != nullptr) return {Repeat::kKana, 0};
  return {Repeat::kCopy, 0};
}

}  // namespace inisections::sortkey
