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

char* WriteAccents(char* out, const unsigned char* weights, std::size_t count) {
  while (count > 0 && weights[count - 1] <= kPlainAccent) --count;
  if (count == 0) return out;
  *out++ = kAccentsMark;
  for (std::size_t i = 0; i < count; ++i) {
    *out++ = static_cast<char>(0x80 | (weights[i] >> 4));
    *out++ = static_cast<char>(0x80 | (weights[i] & 0x0F));
  }
  return out;
}

std::string_view KeyState::Finish() {
  const std::string_view weights = accents.view();
  key.keep(WriteAccents(key.roomAfter(1 + 2 * weights.size()),
                        reinterpret_cast<const unsigned char*>(weights.data()), weights.size()));
  return key.view();
}

}  // namespace inisections::sortkey
