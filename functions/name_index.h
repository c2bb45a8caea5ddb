// Finds a line by its name's sort key. Only the keys' hashes are stored: a
// line's key is made again from the line to confirm a match, which happens
// once per lookup that finds something. That keeps the index at 16 bytes a
// line, with no allocation per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Clear() {
    entries_.clear();
    used_ = 0;
  }

  void Reserve(std::size_t count) {
    if (count + count / 2 > entries_.size()) rehash(count);
  }

  // keyOf(slot) gives the key of a slot stored earlier.
  template <typename KeyOf>
  std::size_t Find(std::string_view key, KeyOf&& keyOf) const {
    if (entries_.empty()) return npos;
    const std::uint64_t hash = hashOf(key);
    for (std::size_t i = hash & mask(); entries_[i].slot != kEmpty; i = (i + 1) & mask()) {
      const Entry& entry = entries_[i];
      if (entry.slot != kErased && entry.hash == hash && keyOf(entry.slot) == key)
        return entry.slot;
    }
    return npos;
  }

  // Stores slot under key unless the key is there already; true if stored.
  template <typename KeyOf>
  bool Insert(std::string_view key, std::size_t slot, KeyOf&& keyOf) {
    if (Find(key, keyOf) != npos) return false;
    if ((used_ + 1) * 4 > entries_.size() * 3) rehash(used_ * 2 + 8);
    const std::uint64_t hash = hashOf(key);
    std::size_t i = hash & mask();
    while (entries_[i].slot != kEmpty && entries_[i].slot != kErased) i = (i + 1) & mask();
    if (entries_[i].slot == kEmpty) ++used_;
    entries_[i] = Entry{hash, static_cast<std::uint32_t>(slot)};
    return true;
  }

  template <typename KeyOf>
  void Erase(std::string_view key, KeyOf&& keyOf) {
    if (entries_.empty()) return;
    const std::uint64_t hash = hashOf(key);
    for (std::size_t i = hash & mask(); entries_[i].slot != kEmpty; i = (i + 1) & mask()) {
      Entry& entry = entries_[i];
      if (entry.slot != kErased && entry.hash == hash && keyOf(entry.slot) == key) {
        entry.slot = kErased;  // the probe runs on past it
        return;
      }
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kErased = 0xFFFFFFFEu;

  struct Entry {
    std::uint64_t hash;
    std::uint32_t slot;
  };

  static std::uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
  std::size_t mask() const { return entries_.size() - 1; }

  void rehash(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity * 3 < count * 4 + 4) capacity *= 2;
    std::vector<Entry> old(capacity, Entry{0, kEmpty});
    old.swap(entries_);
    used_ = 0;
    for (const Entry& entry : old) {
      if (entry.slot == kEmpty || entry.slot == kErased) continue;
      std::size_t i = entry.hash & mask();
      while (entries_[i].slot != kEmpty) i = (i + 1) & mask();
      entries_[i] = entry;
      ++used_;
    }
  }

  std::vector<Entry> entries_;
  std::size_t used_ = 0;  // entries not empty, erased ones included
};
