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

std::string_view KeyState::Finish() {
  std::size_t end = accents.size();
  while (end > 0 && static_cast<unsigned char>(accents[end - 1]) <= kPlainAccent) --end;
  if (end == 0) return key.view();
  key.push_back(kAccentsMark);
  for (std::size_t i = 0; i < end; ++i) {
    const auto weight = static_cast<unsigned char>(accents[i]);
    key.push_back(static_cast<char>(0x80 | (weight >> 4)));
    key.push_back(static_cast<char>(0x80 | (weight & 0x0F)));
  }
  return key.view();
}

}  // namespace inisections::sortkey
