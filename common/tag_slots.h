// A hash set of 32-bit items that is only ever added to, for one pass over a
// section: each slot has a tag byte (seven bits of its item's hash) kept
// apart from the items, and a probe compares sixteen tags at once. The tags
// are an eighth of what HashSlots' slots take, so a table of 100k items
// keeps its tags in a 512 KiB L2, and an item is read only where its tag
// matches. Like HashSlots it holds no keys: the caller says whether an item
// is the one it looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace inisections {

class TagSlots {
 public:
  // Room for count items; more can be added, at the cost of a rebuild.
  explicit TagSlots(std::size_t count) { allocate(count); }

  // Stores item unless an item with the same key is there already; gives
  // the item that the key finds afterwards, so the first stored of a key
  // stays. hashOf(item) gives a stored item's hash again, which only a
  // rebuild needs.
  template <typename Same, typename HashOf>
  std::uint32_t Insert(std::uint32_t hash, std::uint32_t item, Same&& same, HashOf&& hashOf) {
    if (used_ == limit_) grow(hashOf);
    const std::uint8_t tag = tagOf(hash);
    for (std::size_t group = home(hash);; group = (group + 1) & groupMask_) {
      const std::uint8_t* tags = tags_ + group * kGroup;
      std::uint32_t empty = 0;
      for (std::uint32_t hits = matches(tags, tag, empty); hits != 0; hits &= hits - 1) {
        const std::uint32_t other = items_[group * kGroup + lowest(hits)];
        if (same(other)) return other;
      }
      if (empty != 0) {
        put(group * kGroup + lowest(empty), tag, item);
        return item;
      }
    }
  }

 private:
  static constexpr std::size_t kGroup = 16;

  // The hash's seven low bits (the group's place comes from the top bits of
  // its product, below), and a set top bit, so that no tag is that of an
  // empty slot (zero).
  static std::uint8_t tagOf(std::uint32_t hash) {
    return static_cast<std::uint8_t>(0x80u | (hash & 0x7Fu));
  }
  static unsigned lowest(std::uint32_t bits) { return static_cast<unsigned>(__builtin_ctz(bits)); }

  // One bit a slot of the group: where the tag is tag, and in empty where
  // the slot is empty.
  static std::uint32_t matches(const std::uint8_t* tags, std::uint8_t tag, std::uint32_t& empty) {
#if defined(__SSE2__)
    const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tags));
    empty =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, _mm_setzero_si128())));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(group, _mm_set1_epi8(static_cast<char>(tag)))));
#else
    std::uint32_t hits = 0;
    empty = 0;
    for (unsigned i = 0; i < kGroup; ++i) {
      hits |= std::uint32_t{tags[i] == tag} << i;
      empty |= std::uint32_t{tags[i] == 0} << i;
    }
    return hits;
#endif
  }

  // Fibonacci hashing takes the top bits of the product, so a hash whose
  // low bits are poor still spreads; the product is widened so that a table
  // of one group can shift it by 32.
  std::size_t home(std::uint32_t hash) const {
    return static_cast<std::size_t>(std::uint64_t{hash * 0x9E3779B9u} >> shift_);
  }

  void put(std::size_t slot, std::uint8_t tag, std::uint32_t item) {
    tags_[slot] = tag;
    items_[slot] = item;
    ++used_;
  }

  // At most seven eighths of the slots are used, so that every probe meets
  // an empty slot and ends.
  void allocate(std::size_t count) {
    std::size_t groups = 1;
    unsigned bits = 0;
    while (groups * kGroup * 7 < count * 8) groups *= 2, ++bits;
    const std::size_t slots = groups * kGroup;
    // One block: the tags, zeroed (empty), then the items, which are read
    // only where a tag is set.
    block_.reset(new std::uint32_t[slots + slots / 4]);
    items_ = block_.get();
    tags_ = reinterpret_cast<std::uint8_t*>(items_ + slots);
    std::memset(tags_, 0, slots);
    groupMask_ = groups - 1;
    shift_ = 32 - bits;
    limit_ = slots * 7 / 8;
    used_ = 0;
  }

  template <typename HashOf>
  void grow(HashOf& hashOf) {
    const std::size_t slots = (groupMask_ + 1) * kGroup;
    std::unique_ptr<std::uint32_t[]> old = std::move(block_);
    const std::uint32_t* oldItems = old.get();
    const auto* oldTags = reinterpret_cast<const std::uint8_t*>(oldItems + slots);
    allocate(slots);  // twice the room: slots is more than limit_ items
    for (std::size_t i = 0; i < slots; ++i) {
      if (oldTags[i] == 0) continue;
      const std::uint32_t hash = hashOf(oldItems[i]);
      for (std::size_t group = home(hash);; group = (group + 1) & groupMask_) {
        std::uint32_t empty = 0;
        matches(tags_ + group * kGroup, 0, empty);
        if (empty != 0) {
          put(group * kGroup + lowest(empty), tagOf(hash), oldItems[i]);
          break;
        }
      }
    }
  }

  std::unique_ptr<std::uint32_t[]> block_;
  std::uint32_t* items_ = nullptr;
  std::uint8_t* tags_ = nullptr;
  std::size_t groupMask_ = 0;
  unsigned shift_ = 32;
  std::size_t limit_ = 0;
  std::size_t used_ = 0;
};

}  // namespace inisections
