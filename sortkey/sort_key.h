// The portable case-ignoring sort key: a name is walked once, each character
// looked up once (character_weights.h) and handed by its kind to one small
// appender, which writes the key's letters and accents (key_state.h). Two
// names are equal for the service exactly when their keys are; nothing else
// about a key means anything.
#pragma once

#include <cstddef>
#include <string_view>

#include "sortkey/character_weights.h"
#include "sortkey/key_state.h"

namespace inisections::sortkey {

// The key of s[0..n), made in a fresh state; it lives as long as state.
std::string_view MakeSortKey(const CharacterWeights& weights, const unsigned char* s, std::size_t n,
                             KeyState& state);

}  // namespace inisections::sortkey
