#include <UI/Collection/CollectionUpdates.h>
#include <UI/Collection/NSDiffableDataSourceSnapshot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace platform::ui {
namespace {

using Snapshot = NSDiffableDataSourceSnapshot<std::string, int>;

Snapshot make(const std::vector<std::pair<std::string, std::vector<int>>>& sections) {
    Snapshot s;
    for (const auto& [id, items] : sections) {
        s.appendSections({id});
        s.appendItems(items, id);
    }
    return s;
}

// Replays a batch update on the data it was made from, the way a collection view places elements:
// survivors through the update map, inserted places filled from `to`.
std::vector<std::vector<int>> replay(const Snapshot& from, const Snapshot& to,
                                     const CollectionUpdates& updates) {
    std::vector<int> before, after;
    for (const auto& s : from.sectionIdentifiers()) before.push_back(from.numberOfItems(s));
    for (const auto& s : to.sectionIdentifiers()) after.push_back(to.numberOfItems(s));
    CollectionUpdateMap map(before, after, updates);
    std::vector<std::vector<int>> out;
    for (int n : after) out.emplace_back(static_cast<std::size_t>(n), -1);
    for (int s = 0; s < static_cast<int>(before.size()); ++s)
        for (int i = 0; i < before[static_cast<std::size_t>(s)]; ++i)
            if (auto p = map.itemAfter({s, i}))
                out[static_cast<std::size_t>(p->section)][static_cast<std::size_t>(p->item)] =
                    from.itemIdentifiers(
                        from.sectionIdentifiers()[static_cast<std::size_t>(s)])[static_cast<std::size_t>(i)];
    for (auto p : updates.insertedItems)
        out[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)] =
            -2;  // new: filled by the data source
    for (int s : updates.insertedSections)
        std::fill(out[static_cast<std::size_t>(s)].begin(), out[static_cast<std::size_t>(s)].end(), -2);
    return out;
}

TEST(DiffableSnapshotTest, EditsKeepOrderAndFindItems) {
    Snapshot s = make({{"a", {1, 2, 3}}, {"b", {4}}});
    s.insertItemsBefore({10}, 2);
    s.insertItemsAfter({11}, 4);
    s.moveItemAfter(1, 3);
    s.moveSectionBefore("b", "a");
    s.deleteItems({2});
    EXPECT_EQ(s.sectionIdentifiers(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(s.itemIdentifiers(), (std::vector<int>{4, 11, 10, 3, 1}));
    EXPECT_EQ(s.indexPath(3), (IndexPath{1, 1}));
    EXPECT_EQ(s.indexOfItem(3), 3);
    EXPECT_EQ(s.sectionIdentifier(11), "b");
    EXPECT_EQ(s.numberOfItems(), 5);
    EXPECT_FALSE(s.indexPath(2).has_value());

    s.reloadItems({3});
    s.reconfigureItems({4});
    s.deleteSections({"a"});
    EXPECT_TRUE(s.reloadedItemIdentifiers().empty()) << "marks go with their items";
    EXPECT_EQ(s.reconfiguredItemIdentifiers(), std::vector<int>{4});
}

TEST(DiffableSnapshotTest, BadIdentifiersThrowAndLeaveTheSnapshotAlone) {
    Snapshot s = make({{"a", {1, 2}}});
    Snapshot empty;
    EXPECT_THROW(empty.appendItems({1}), Error);
    EXPECT_THROW(s.appendItems({3, 3}), Error);
    EXPECT_THROW(s.appendItems({2}), Error);
    EXPECT_THROW(s.appendSections({"a"}), Error);
    EXPECT_THROW(s.deleteItems({9}), Error);
    EXPECT_THROW(s.insertItemsAfter({5}, 9), Error);
    EXPECT_THROW(s.reloadItems({9}), Error);
    EXPECT_THROW(s.appendItems({5}, "zz"), Error);
    EXPECT_EQ(s.itemIdentifiers(), (std::vector<int>{1, 2}));
}

TEST(SnapshotDifferenceTest, GivesTheInsertsDeletesAndFewestMoves) {
    struct Case {
        const char* name;
        std::vector<int> from, to;
        std::vector<int> deleted, inserted;      // old / new item indices in section 0
        std::vector<std::pair<int, int>> moved;  // old -> new
    };
    const std::vector<Case> cases = {
        {"append at the bottom", {1, 2, 3}, {1, 2, 3, 4, 5}, {}, {3, 4}, {}},
        {"history on top", {3, 4}, {1, 2, 3, 4}, {}, {0, 1}, {}},
        {"typing indicator replaced by a reply", {1, 2, 99}, {1, 2, 3}, {2}, {2}, {}},
        {"one item to the end", {1, 2, 3, 4}, {2, 3, 4, 1}, {}, {}, {{0, 3}}},
        {"last to the front", {1, 2, 3, 4}, {4, 1, 2, 3}, {}, {}, {{3, 0}}},
        {"swap", {1, 2}, {2, 1}, {}, {}, {{1, 0}}},
        {"everything at once", {1, 2, 3, 4, 5}, {6, 4, 2, 3, 7}, {0, 4}, {0, 4}, {{3, 1}}},
        {"no change", {1, 2}, {1, 2}, {}, {}, {}},
        {"emptied", {1, 2}, {}, {0, 1}, {}, {}},
    };
    for (const auto& c : cases) {
        auto from = make({{"main", c.from}}), to = make({{"main", c.to}});
        auto u = Snapshot::difference(from, to);
        std::vector<int> deleted, inserted;
        std::vector<std::pair<int, int>> moved;
        for (auto p : u.deletedItems) deleted.push_back(p.item);
        for (auto p : u.insertedItems) inserted.push_back(p.item);
        for (auto [a, b] : u.movedItems) moved.push_back({a.item, b.item});
        EXPECT_EQ(deleted, c.deleted) << c.name;
        EXPECT_EQ(inserted, c.inserted) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_TRUE(u.deletedSections.empty() && u.insertedSections.empty() && u.movedSections.empty())
            << c.name;
    }
}

TEST(SnapshotDifferenceTest, SectionsComeAndGoWithTheirItems) {
    auto from = make({{"a", {1, 2}}, {"b", {3}}, {"c", {4, 5}}});
    auto to = make({{"c", {4, 5, 2}}, {"a", {1}}, {"d", {6, 3}}});
    auto u = Snapshot::difference(from, to);
    EXPECT_EQ(u.deletedSections, std::vector<int>{1});
    EXPECT_EQ(u.insertedSections, std::vector<int>{2});
    EXPECT_EQ(u.movedSections, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(u.movedItems, (std::vector<std::pair<IndexPath, IndexPath>>{{{0, 1}, {0, 2}}}))
        << "2 changes section";
    EXPECT_TRUE(u.insertedItems.empty()) << "6 and 3 arrive with section d";
    EXPECT_TRUE(u.deletedItems.empty()) << "3 leaves with section b";
    EXPECT_EQ(replay(from, to, u), (std::vector<std::vector<int>>{{4, 5, 2}, {1}, {-2, -2}}));
}

TEST(SnapshotDifferenceTest, ReloadsNameTheOldPlaceOfItemsThatStay) {
    auto from = make({{"a", {1, 2, 3}}});
    auto to = make({{"a", {0, 1, 3}}});
    to.reloadItems({3});
    auto u = Snapshot::difference(from, to);
    EXPECT_EQ(u.reloadedItems, (std::vector<IndexPath>{{0, 2}}));
    CollectionUpdateMap map({3}, {3}, u);
    EXPECT_FALSE(map.itemAfter({0, 2})) << "a reloaded item gets a new cell";
    EXPECT_EQ(map.itemAfter({0, 0}), (IndexPath{0, 1}));
}

TEST(SnapshotDifferenceTest, ReplayingAnyDifferenceGivesTheNewOrderWithFewestMoves) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> pool(30);
        std::iota(pool.begin(), pool.end(), 0);
        auto pick = [&] {
            std::shuffle(pool.begin(), pool.end(), random);
            std::vector<int> v(pool.begin(),
                               pool.begin() + std::uniform_int_distribution<int>(0, 20)(random));
            return v;
        };
        auto oldItems = pick(), newItems = pick();
        auto from = make({{"main", oldItems}}), to = make({{"main", newItems}});
        auto u = Snapshot::difference(from, to);
        auto replayed = replay(from, to, u)[0];
        for (std::size_t i = 0; i < replayed.size(); ++i)
            if (replayed[i] != -2) {
                EXPECT_EQ(replayed[i], newItems[i]) << "round " << round;
            }
        // Fewest moves: every common item not in a longest ordered run moves, no more.
        std::vector<std::size_t> oldPlaces;
        for (int item : newItems)
            if (auto it = std::find(oldItems.begin(), oldItems.end(), item); it != oldItems.end())
                oldPlaces.push_back(static_cast<std::size_t>(it - oldItems.begin()));
        auto kept = longestIncreasingRun(oldPlaces);
        EXPECT_EQ(u.movedItems.size(), static_cast<std::size_t>(std::count(kept.begin(), kept.end(), false)));
    }
}

TEST(CollectionUpdateMapTest, PlacesSurvivorsAroundInsertsAndMoves) {
    CollectionUpdates u;
    u.deletedItems = {{0, 1}};
    u.insertedItems = {{0, 0}};
    u.movedItems = {{{0, 3}, {1, 0}}};
    u.insertedSections = {1};
    CollectionUpdateMap map({5}, {4, 1}, u);
    EXPECT_EQ(map.itemAfter({0, 0}), (IndexPath{0, 1}));
    EXPECT_FALSE(map.itemAfter({0, 1}));
    EXPECT_EQ(map.itemAfter({0, 2}), (IndexPath{0, 2}));
    EXPECT_EQ(map.itemAfter({0, 3}), (IndexPath{1, 0}));
    EXPECT_EQ(map.itemAfter({0, 4}), (IndexPath{0, 3}));
}

TEST(CollectionUpdateMapTest, CountsThatDoNotAddUpAreRefused) {
    struct Case {
        const char* name;
        std::vector<int> before, after;
        CollectionUpdates updates;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"insert not reported", {3}, {4}, {}, "invalid number of items in section 0"});
    CollectionUpdates deleteBeyond;
    deleteBeyond.deletedItems = {{0, 5}};
    cases.push_back(
        {"delete beyond the end", {3}, {2}, deleteBeyond, "item 5 of section 0 to delete does not exist"});
    CollectionUpdates sectionGone;
    sectionGone.deletedSections = {0};
    cases.push_back({"section count", {3, 1}, {3, 1}, sectionGone, "invalid number of sections"});
    CollectionUpdates twice;
    twice.deletedItems = {{0, 1}, {0, 1}};
    cases.push_back({"deleted twice", {3}, {1}, twice, "deleted or moved twice"});
    CollectionUpdates clash;
    clash.insertedItems = {{0, 0}};
    clash.movedItems = {{{0, 2}, {0, 0}}};
    cases.push_back({"two changes to one place", {3}, {4}, clash, "target of two changes"});
    for (const auto& c : cases) {
        try {
            CollectionUpdateMap(c.before, c.after, c.updates);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace platform::ui
