// Finds a line by its name's sort key. Only the keys' hashes are stored: the
// caller confirms a match from the line itself, which happens once per
// lookup that finds something. That keeps the index at 8 bytes a slot, with
// no allocation per line. The table is HashSlots (common/), which stores
// 32-bit items: this is where a line's index, a size_t everywhere in the
// list, is narrowed for it and widened back, once. The hashes are
// NameKeyHash's, made with the keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/hash_slots.h"

namespace inisections {

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Clear() { slots_.Clear(); }
  void Reserve(std::size_t count) { slots_.Reserve(count); }
  // Fetches the slot where a probe for hash starts (HashSlots::Prefetch).
  void Prefetch(std::uint32_t hash) const { slots_.Prefetch(hash); }

  // same(slot) says whether a slot stored earlier holds the key looked for.
  template <typename Same>
  std::size_t Find(std::uint32_t hash, Same&& same) const {
    const std::uint32_t slot =
        slots_.Find(hash, [&](std::uint32_t other) { return same(std::size_t{other}); });
    return slot == HashSlots::kNone ? npos : slot;
  }

  // Stores slot under its key unless the key is there already; true if
  // stored.
  template <typename Same>
  bool Insert(std::uint32_t hash, std::size_t slot, Same&& same) {
    const auto stored = static_cast<std::uint32_t>(slot);
    return slots_.Insert(hash, stored,
                         [&](std::uint32_t other) { return same(std::size_t{other}); }) == stored;
  }

  // The slot stored under the key; slot itself, now stored, where there was
  // none. One probe where a Find and an insert would take two.
  template <typename Same>
  std::size_t FindOrInsert(std::uint32_t hash, std::size_t slot, Same&& same) {
    return slots_.Insert(hash, static_cast<std::uint32_t>(slot),
                         [&](std::uint32_t other) { return same(std::size_t{other}); });
  }

  // Stores slot, whose key a Find has just failed to find.
  void InsertAbsent(std::uint32_t hash, std::size_t slot) {
    slots_.InsertAbsent(hash, static_cast<std::uint32_t>(slot));
  }

  template <typename Same>
  void Erase(std::uint32_t hash, Same&& same) {
    slots_.Erase(hash, [&](std::uint32_t other) { return same(std::size_t{other}); });
  }

 private:
  HashSlots slots_;
};

}  // namespace inisections
