// The open-addressing table that both the reader's key index and the
// merge's name index use.
#include "common/hash_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using inisections::HashSlots;

// Equal hashes and erased slots: a probe runs on past both, and the table
// grows past three quarters full without losing a slot.
TEST(HashSlotsTest, CollisionsErasureAndGrowth) {
  HashSlots table;
  std::vector<int> keyOf;
  auto same = [&](int key) {
    return [&keyOf, key](std::uint32_t item) { return keyOf[item] == key; };
  };
  for (int key = 0; key < 100; ++key) {
    const auto slot = static_cast<std::uint32_t>(keyOf.size());
    keyOf.push_back(key);
    // Four keys share each hash.
    ASSERT_EQ(table.Insert(static_cast<std::uint32_t>(key / 4), slot, same(key)), slot);
    ASSERT_EQ(table.Insert(static_cast<std::uint32_t>(key / 4), slot + 1000, same(key)), slot);
  }
  for (int key = 0; key < 100; key += 2)
    table.Erase(static_cast<std::uint32_t>(key / 4), same(key));
  for (int key = 0; key < 100; ++key) {
    const std::uint32_t found = table.Find(static_cast<std::uint32_t>(key / 4), same(key));
    EXPECT_EQ(found, key % 2 ? static_cast<std::uint32_t>(key) : HashSlots::kNone) << key;
  }
  EXPECT_EQ(table.Find(1000, same(-1)), HashSlots::kNone);
  // An insert passes the erased entries: a key stored behind one is found,
  // not stored twice, and an erased key is stored again. Last keys first, so
  // that the erased entries of a hash's earlier keys lie in their way.
  keyOf.resize(2100, -2);
  for (int key = 0; key < 100; key += 2) keyOf[2000 + key] = key;
  for (int key = 99; key >= 0; --key) {
    const auto slot = static_cast<std::uint32_t>(2000 + key);
    const std::uint32_t kept = table.Insert(static_cast<std::uint32_t>(key / 4), slot, same(key));
    EXPECT_EQ(kept, key % 2 ? static_cast<std::uint32_t>(key) : slot) << key;
  }
  for (int key = 0; key < 100; ++key) {
    const std::uint32_t found = table.Find(static_cast<std::uint32_t>(key / 4), same(key));
    EXPECT_EQ(found, static_cast<std::uint32_t>(key % 2 ? key : 2000 + key)) << key;
  }
}

TEST(HashSlotsTest, ReservedRoomHoldsEveryCountAroundTheLoadLimit) {
  for (std::size_t count : {11u, 12u, 13u, 24u, 25u, 48u, 49u}) {
    HashSlots table;
    table.Reserve(count);
    for (std::uint32_t i = 0; i < count + 2; ++i) {
      ASSERT_EQ(table.Insert(i * 7919u, i, [&](std::uint32_t item) { return item == i; }), i);
    }
    for (std::uint32_t i = 0; i < count + 2; ++i) {
      EXPECT_EQ(table.Find(i * 7919u, [&](std::uint32_t item) { return item == i; }), i);
    }
  }
}

// InsertAbsent stores without asking whether the key is there: past
// colliding and erased slots, and across growth, each item stays findable.
TEST(HashSlotsTest, InsertAbsentStoresPastCollisionsAndTombstones) {
  HashSlots table;
  std::vector<int> keyOf;
  auto same = [&](int key) {
    return [&keyOf, key](std::uint32_t item) { return keyOf[item] == key; };
  };
  for (int key = 0; key < 40; ++key) {
    keyOf.push_back(key);
    table.InsertAbsent(static_cast<std::uint32_t>(key / 8), static_cast<std::uint32_t>(key));
  }
  for (int key = 0; key < 40; key += 3) table.Erase(static_cast<std::uint32_t>(key / 8), same(key));
  for (int key = 40; key < 200; ++key) {
    keyOf.push_back(key);
    table.InsertAbsent(static_cast<std::uint32_t>(key / 8), static_cast<std::uint32_t>(key));
  }
  for (int key = 0; key < 200; ++key) {
    const bool erased = key < 40 && key % 3 == 0;
    EXPECT_EQ(table.Find(static_cast<std::uint32_t>(key / 8), same(key)),
              erased ? HashSlots::kNone : static_cast<std::uint32_t>(key))
        << key;
  }
}

}  // namespace
