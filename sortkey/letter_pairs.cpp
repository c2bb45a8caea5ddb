// Finding a pair or a triple among the rows, which are in byte order.
#include "sortkey/letter_pairs.h"

#include <algorithm>

namespace inisections::sortkey {

const AccentPair* PairAt(const Accents& accents, const unsigned char* s, std::size_t n) {
  if (n < 2) return nullptr;
  const bool third = n >= 3;
  // The pair comes before the triples it begins, in byte order.
  const AccentPair* pair = std::lower_bound(
      accents.pairs, accents.pairsEnd, s, [](const AccentPair& p, const unsigned char* b) {
        return p.bytes[0] != b[0] ? p.bytes[0] < b[0] : p.bytes[1] < b[1];
      });
  const AccentPair* found = nullptr;
  for (; pair != accents.pairsEnd && pair->bytes[0] == s[0] && pair->bytes[1] == s[1]; ++pair) {
    if (pair->bytes[2] == 0)
      found = pair;
    else if (third && pair->bytes[2] == s[2])
      return pair;
  }
  return found;
}

}  // namespace inisections::sortkey
