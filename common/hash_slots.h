// The tree's one open-addressing hash table. The caller keeps its own list
// and stores 32-bit items (indices into that list) here, each with its key's
// hash; the table never holds a key, and the caller says whether an item is
// the one it looks for. Both the reader's key index and the merge's name
// index (functions/name_index.h) use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace inisections {

class HashSlots {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  void Clear() {
    slots_.clear();
    used_ = 0;
    live_ = 0;
  }

  // Room for count items without growing.
  void Reserve(std::size_t count) {
    if (!holds(count + 1)) grow(count);
  }

  // The first stored item for which same(item) holds, or kNone.
  template <typename Same>
  std::uint32_t Find(std::uint32_t hash, Same&& same) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = home(hash);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.item == kNone) return kNone;
      if (slot.item != kErased && slot.hash == hash && same(slot.item)) return slot.item;
    }
  }

  // Asks the processor to fetch the slot where a probe for hash starts, so
  // that a run of inserts with their hashes made ahead waits on memory once.
  void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(hash)]);
#else
    (void)hash;
#endif
  }

  // Stores item unless an item with the same key is there already; gives
  // the item that the key finds afterwards, so the first stored of a key
  // stays. One probe: the insert follows its search in the slots just read.
  template <typename Same>
  std::uint32_t Insert(std::uint32_t hash, std::uint32_t item, Same&& same) {
    makeRoomForOne();
    std::size_t reuse = slots_.size();  // the first tombstone passed
    for (std::size_t i = home(hash);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.item == kNone) {
        if (reuse == slots_.size()) {
          reuse = i;
          ++used_;
        }
        slots_[reuse] = Slot{hash, item};
        ++live_;
        return item;
      }
      if (slot.item == kErased) {
        if (reuse == slots_.size()) reuse = i;
      } else if (slot.hash == hash && same(slot.item)) {
        return slot.item;
      }
    }
  }

  // Stores item, whose key the caller has just failed to Find.
  void InsertAbsent(std::uint32_t hash, std::uint32_t item) {
    makeRoomForOne();
    std::size_t i = home(hash);
    while (slots_[i].item != kNone && slots_[i].item != kErased) i = (i + 1) & mask();
    if (slots_[i].item == kNone) ++used_;
    slots_[i] = Slot{hash, item};
    ++live_;
  }

  // Forgets the item for which same(item) holds; a probe runs on past it.
  template <typename Same>
  void Erase(std::uint32_t hash, Same&& same) {
    if (slots_.empty()) return;
    for (std::size_t i = home(hash); slots_[i].item != kNone; i = (i + 1) & mask()) {
      Slot& slot = slots_[i];
      if (slot.item != kErased && slot.hash == hash && same(slot.item)) {
        slot.item = kErased;
        --live_;
        return;
      }
    }
  }

 private:
  static constexpr std::uint32_t kErased = 0xFFFFFFFEu;

  struct Slot {
    std::uint32_t hash;
    std::uint32_t item;
  };

  // At most three quarters of the slots are used, tombstones included, so
  // that every probe meets an empty slot and ends.
  bool holds(std::size_t used) const { return used * 4 <= slots_.size() * 3; }

  void makeRoomForOne() {
    if (!holds(used_ + 1)) grow(live_ * 2 + 8);
  }

  std::size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing takes the top bits of the product, so a hash whose low
  // bits are poor (FNV's are) still spreads.
  std::size_t home(std::uint32_t hash) const { return (hash * 0x9E3779B9u) >> shift_; }

  // Rebuilds the table with room for count + 1 items, dropping tombstones.
  void grow(std::size_t count) {
    std::size_t capacity = 16;
    unsigned bits = 4;
    while (capacity * 3 < (count + 1) * 4) capacity *= 2, ++bits;
    std::vector<Slot> old(capacity, Slot{0, kNone});
    old.swap(slots_);
    shift_ = 32 - bits;
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.item == kNone || slot.item == kErased) continue;
      std::size_t i = home(slot.hash);
      while (slots_[i].item != kNone) i = (i + 1) & mask();
      slots_[i] = slot;
      ++used_;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;  // slots not empty, tombstones included
  std::size_t live_ = 0;  // slots holding an item
  unsigned shift_ = 28;
};

}  // namespace inisections
