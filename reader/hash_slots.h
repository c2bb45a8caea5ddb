// The tree's one open-addressing hash table: 32-bit slots (indices into the
// caller's own list), each stored with its key's hash. The table never holds
// a key; the caller says whether a slot is the one it looks for. It lives
// with the reader, the lowest layer, so that the reader depends on nothing
// above it while the merge's name index (functions/name_index.h) shares it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace inisections {

class HashSlots {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  void Clear() {
    entries_.clear();
    used_ = 0;
    live_ = 0;
  }

  // Room for count slots without growing.
  void Reserve(std::size_t count) {
    if (count + count / 3 >= entries_.size()) grow(count);
  }

  // The first stored slot for which same(slot) holds, or kNone.
  template <typename Same>
  std::uint32_t Find(std::uint32_t hash, Same&& same) const {
    if (entries_.empty()) return kNone;
    for (std::size_t i = home(hash);; i = (i + 1) & mask()) {
      const Entry& entry = entries_[i];
      if (entry.slot == kNone) return kNone;
      if (entry.slot != kErased && entry.hash == hash && same(entry.slot)) return entry.slot;
    }
  }

  // Asks the processor to fetch the entry where a probe for hash starts, so
  // that a run of inserts with their hashes made ahead waits on memory once.
  void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
    if (!entries_.empty()) __builtin_prefetch(&entries_[home(hash)]);
#else
    (void)hash;
#endif
  }

  // Stores slot unless a slot with the same key is there already; gives the
  // slot that the key finds afterwards. One probe: the insert follows its
  // search in the entries just read.
  template <typename Same>
  std::uint32_t Insert(std::uint32_t hash, std::uint32_t slot, Same&& same) {
    if ((used_ + 1) * 4 > entries_.size() * 3) grow(live() * 2 + 8);
    std::size_t reuse = entries_.size();  // the first tombstone passed
    for (std::size_t i = home(hash);; i = (i + 1) & mask()) {
      const Entry& entry = entries_[i];
      if (entry.slot == kNone) {
        if (reuse == entries_.size()) {
          reuse = i;
          ++used_;
        }
        entries_[reuse] = Entry{hash, slot};
        ++live_;
        return slot;
      }
      if (entry.slot == kErased) {
        if (reuse == entries_.size()) reuse = i;
      } else if (entry.hash == hash && same(entry.slot)) {
        return entry.slot;
      }
    }
  }

  // Stores slot, whose key the caller has just failed to Find.
  void InsertAbsent(std::uint32_t hash, std::uint32_t slot) {
    // At most three quarters full, tombstones included, so a probe ends.
    if ((used_ + 1) * 4 > entries_.size() * 3) grow(live() * 2 + 8);
    std::size_t i = home(hash);
    while (entries_[i].slot != kNone && entries_[i].slot != kErased) i = (i + 1) & mask();
    if (entries_[i].slot == kNone) ++used_;
    entries_[i] = Entry{hash, slot};
    ++live_;
  }

  // Forgets the slot for which same(slot) holds; a probe runs on past it.
  template <typename Same>
  void Erase(std::uint32_t hash, Same&& same) {
    if (entries_.empty()) return;
    for (std::size_t i = home(hash); entries_[i].slot != kNone; i = (i + 1) & mask()) {
      Entry& entry = entries_[i];
      if (entry.slot != kErased && entry.hash == hash && same(entry.slot)) {
        entry.slot = kErased;
        --live_;
        return;
      }
    }
  }

 private:
  static constexpr std::uint32_t kErased = 0xFFFFFFFEu;

  struct Entry {
    std::uint32_t hash;
    std::uint32_t slot;
  };

  std::size_t mask() const { return entries_.size() - 1; }
  std::size_t live() const { return live_; }
  // Fibonacci hashing takes the top bits of the product, so a hash whose low
  // bits are poor (FNV's are) still spreads.
  std::size_t home(std::uint32_t hash) const { return (hash * 0x9E3779B9u) >> shift_; }

  void grow(std::size_t count) {
    std::size_t capacity = 16;
    unsigned bits = 4;
    while (capacity * 3 < count * 4 + 4) capacity *= 2, ++bits;
    std::vector<Entry> old(capacity, Entry{0, kNone});
    old.swap(entries_);
    shift_ = 32 - bits;
    used_ = 0;
    for (const Entry& entry : old) {
      if (entry.slot == kNone || entry.slot == kErased) continue;
      std::size_t i = home(entry.hash);
      while (entries_[i].slot != kNone) i = (i + 1) & mask();
      entries_[i] = entry;
      ++used_;
    }
  }

  std::vector<Entry> entries_;
  std::size_t used_ = 0;  // entries not empty, tombstones included
  std::size_t live_ = 0;  // entries holding a slot
  unsigned shift_ = 28;
};

}  // namespace inisections
