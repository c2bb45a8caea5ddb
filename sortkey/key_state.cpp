// The key's buffers and its one finish.
#include "sortkey/key_state.h"

namespace inisections::sortkey {

void KeyBytes::grow(std::size_t needed) {
  std::size_t capacity = 2 * capacity_;
  if (capacity < needed) capacity = needed;
  auto bigger = std::make_unique<char[]>(capacity);
  std::memcpy(bigger.get(), data_, size_);
  heap_ = std::move(bigger);
  data_ = heap_.get();
  capacity_ = capacity;
}

void KeyState::AddToAccent(unsigned char weight) {
  if (accents.empty()) {
    accents.push_back(static_cast<char>(weight));
    return;
  }
  accents.back() = static_cast<char>(static_cast<unsigned char>(accents.back()) + weight);
}

namespace {

// The accents' part from count accents, weightAt(i) the i-th's weight, a
// weight of 0 none where kZeroIsNone. Each is written whether it counts or
// not, and the end moved past the last that counts at a key's end.
template <bool kZeroIsNone, class WeightAt>
char* writeAccents(char* out, std::size_t count, WeightAt weightAt) {
  *out = kAccentsMark;
  char* end = out + 1;
  char* kept = out;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char weight = weightAt(i);
    end[0] = static_cast<char>(0x80 | (weight >> 4));
    end[1] = static_cast<char>(0x80 | (weight & 0x0F));
    end += !kZeroIsNone || weight != 0 ? 2 : 0;
    kept = weight > kPlainAccent ? end : kept;
  }
  return kept;
}

}  // namespace

char* WriteAccents(char* out, const unsigned char* weights, std::size_t count) {
  return writeAccents<false>(out, count, [weights](std::size_t i) { return weights[i]; });
}

char* WriteAccentsOf(char* out, const unsigned char* accentOf, const unsigned char* name,
                     std::size_t n) {
  return writeAccents<true>(out, n, [accentOf, name](std::size_t i) { return accentOf[name[i]]; });
}

std::string_view KeyState::Finish() {
  const std::string_view weights = accents.view();
  const auto* weight = reinterpret_cast<const unsigned char*>(weights.data());
  // Most keys' accents are all plain and add nothing: that is seen from
  // the end before anything is written.
  std::size_t count = weights.size();
  while (count > 0 && weight[count - 1] <= kPlainAccent) --count;
  if (count == 0) return key.view();
  key.keep(WriteAccents(key.roomAfter(1 + 2 * count), weight, count));
  return key.view();
}

}  // namespace inisections::sortkey
