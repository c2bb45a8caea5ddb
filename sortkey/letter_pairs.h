// The letters a locale or code page weighs as one though two or three bytes
// spell them (Czech "ch", Hungarian "dzs", a Thai vowel and the consonant
// after it): rows of data, found at the byte a name's character starts at.
#pragma once

#include <cstddef>

#include "sortkey/name_tables.h"

namespace inisections::sortkey {

// The triple of accents that starts s[0..n), else its pair, else null.
const AccentPair* PairAt(const Accents& accents, const unsigned char* s, std::size_t n);

}  // namespace inisections::sortkey
