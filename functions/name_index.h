// Finds a line by its name's sort key. Only the keys' hashes are stored: a
// line's key is made again from the line to confirm a match, which happens
// once per lookup that finds something. That keeps the index at 8 bytes a
// slot, with no allocation per line. The table is the reader's HashSlots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "reader/hash_slots.h"

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Clear() { slots_.Clear(); }
  void Reserve(std::size_t count) { slots_.Reserve(count); }

  // keyOf(slot) gives the key of a slot stored earlier.
  template <typename KeyOf>
  std::size_t Find(std::string_view key, KeyOf&& keyOf) const {
    const std::uint32_t slot =
        slots_.Find(HashOf(key), [&](std::uint32_t other) { return keyOf(other) == key; });
    return slot == inisections::HashSlots::kNone ? npos : slot;
  }

  // Stores slot under key unless the key is there already; true if stored.
  template <typename KeyOf>
  bool Insert(std::string_view key, std::size_t slot, KeyOf&& keyOf) {
    const auto stored = static_cast<std::uint32_t>(slot);
    return slots_.Insert(HashOf(key), stored,
                         [&](std::uint32_t other) { return keyOf(other) == key; }) == stored;
  }

  template <typename KeyOf>
  void Erase(std::string_view key, KeyOf&& keyOf) {
    slots_.Erase(HashOf(key), [&](std::uint32_t other) { return keyOf(other) == key; });
  }

  // FNV-1a over eight bytes at a time, folded to 32 bits: a sort key is made
  // of whole bytes, and most are short.
  static std::uint32_t HashOf(std::string_view key) {
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, key.data() + i, 8);
      h = (h ^ word) * 1099511628211ull;
      h ^= h >> 29;
    }
    for (; i < key.size(); ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 1099511628211ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

 private:
  inisections::HashSlots slots_;
};
