#include <Core/Cache.h>

#include <gtest/gtest.h>

#include <string>

using platform::Cache;

TEST(CacheTests, EvictsTheLeastRecentlyUsedPastTheCountLimit) {
    Cache<std::string, int> cache;
    cache.setCountLimit(2);
    cache.setObject(1, "a");
    cache.setObject(2, "b");
    EXPECT_EQ(cache.object("a"), 1);  // a is now newer than b
    cache.setObject(3, "c");
    EXPECT_EQ(cache.object("b"), std::nullopt);
    EXPECT_EQ(cache.object("a"), 1);
    EXPECT_EQ(cache.object("c"), 3);
}

TEST(CacheTests, EvictsOldestPastTheCostLimitAndRefusesAnEntryCostingMore) {
    Cache<int, int> cache;
    cache.setTotalCostLimit(100);
    cache.setObject(1, 1, 40);
    cache.setObject(2, 2, 40);
    cache.setObject(2, 2, 50);  // replacing counts the new cost only
    EXPECT_EQ(cache.totalCost(), 90u);
    cache.setObject(3, 3, 30);
    EXPECT_EQ(cache.object(1), std::nullopt);
    EXPECT_EQ(cache.totalCost(), 80u);
    cache.setObject(4, 4, 101);
    EXPECT_EQ(cache.object(4), std::nullopt);
    EXPECT_EQ(cache.count(), 2u);
    cache.setTotalCostLimit(30);  // lowering the limit trims at once
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.object(3), 3);
    cache.removeObject(3);
    EXPECT_EQ(cache.totalCost(), 0u);
}
