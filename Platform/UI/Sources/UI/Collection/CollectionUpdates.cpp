#include <UI/Collection/CollectionUpdates.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <Runtime/Error.h>

#include <string>

namespace platform::ui {

std::vector<UICollectionViewUpdateItem> CollectionUpdates::updateItems() const {
    using Action = UICollectionViewUpdateItem::Action;
    constexpr int S = UICollectionViewUpdateItem::kSectionItem;
    std::vector<UICollectionViewUpdateItem> out;
    auto sorted = [](auto v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (int s : sorted(deletedSections)) out.push_back({Action::remove, IndexPath{s, S}, std::nullopt});
    for (int s : sorted(insertedSections)) out.push_back({Action::insert, std::nullopt, IndexPath{s, S}});
    for (int s : sorted(reloadedSections)) out.push_back({Action::reload, IndexPath{s, S}, IndexPath{s, S}});
    for (auto [a, b] : sorted(movedSections)) out.push_back({Action::move, IndexPath{a, S}, IndexPath{b, S}});
    for (auto p : sorted(deletedItems)) out.push_back({Action::remove, p, std::nullopt});
    for (auto p : sorted(insertedItems)) out.push_back({Action::insert, std::nullopt, p});
    for (auto p : sorted(reloadedItems)) out.push_back({Action::reload, p, p});
    for (auto [a, b] : sorted(movedItems)) out.push_back({Action::move, a, b});
    return out;
}

namespace {

[[noreturn]] void invalid(const std::string& what) {
    throw Error("Invalid batch update: " + what);
}

std::string str(int v) {
    return std::to_string(v);
}

// Places `survivors` (in order) into the slots of [0, count) that `taken` leaves free.
std::vector<int> fill(int count, const std::vector<bool>& taken, std::size_t survivors) {
    std::vector<int> slots;
    for (int i = 0; i < count; ++i)
        if (!taken[static_cast<std::size_t>(i)]) slots.push_back(i);
    if (slots.size() != survivors) slots.clear();
    return slots;
}

}  // namespace

CollectionUpdateMap::CollectionUpdateMap(const std::vector<int>& before, const std::vector<int>& after,
                                         const CollectionUpdates& u) {
    using Action = UICollectionViewUpdateItem::Action;
    constexpr int S = UICollectionViewUpdateItem::kSectionItem;
    const int oldN = static_cast<int>(before.size()), newN = static_cast<int>(after.size());
    auto checkOld = [&](int s, const char* what) {
        if (s < 0 || s >= oldN)
            invalid(std::string("section ") + str(s) + " to " + what + " does not exist (there were " +
                    str(oldN) + ").");
    };
    auto checkNew = [&](int s, const char* what) {
        if (s < 0 || s >= newN)
            invalid(std::string("section ") + str(s) + " to " + what + " does not exist (there are " +
                    str(newN) + ").");
    };

    // Sections.
    std::vector<bool> gone(static_cast<std::size_t>(oldN)), fresh(static_cast<std::size_t>(oldN)),
        taken(static_cast<std::size_t>(newN));
    std::vector<bool> movedOut(static_cast<std::size_t>(oldN));
    sectionAfter_.assign(static_cast<std::size_t>(oldN), -1);
    for (int s : u.deletedSections) {
        checkOld(s, "delete");
        if (gone[static_cast<std::size_t>(s)]) invalid("section " + str(s) + " is deleted twice.");
        gone[static_cast<std::size_t>(s)] = true;
    }
    for (int s : u.reloadedSections) {
        checkOld(s, "reload");
        fresh[static_cast<std::size_t>(s)] = true;
    }
    auto take = [&](int s) {
        if (taken[static_cast<std::size_t>(s)])
            invalid("section " + str(s) + " is the target of two changes.");
        taken[static_cast<std::size_t>(s)] = true;
    };
    for (int s : u.insertedSections) {
        checkNew(s, "insert");
        take(s);
    }
    for (auto [from, to] : u.movedSections) {
        checkOld(from, "move");
        checkNew(to, "move to");
        if (gone[static_cast<std::size_t>(from)] || movedOut[static_cast<std::size_t>(from)])
            invalid("section " + str(from) + " is moved and deleted or moved twice.");
        movedOut[static_cast<std::size_t>(from)] = true;
        take(to);
        sectionAfter_[static_cast<std::size_t>(from)] = to;
    }
    const int deleted = static_cast<int>(std::count(gone.begin(), gone.end(), true));
    const int inserted = static_cast<int>(u.insertedSections.size());
    if (newN != oldN - deleted + inserted)
        invalid("invalid number of sections. The number of sections after the update (" + str(newN) +
                ") must be equal to the number before it (" + str(oldN) +
                "), plus or minus the sections inserted or deleted (" + str(inserted) + " inserted, " +
                str(deleted) + " deleted).");
    std::vector<int> stay;
    for (int s = 0; s < oldN; ++s)
        if (!gone[static_cast<std::size_t>(s)] && !movedOut[static_cast<std::size_t>(s)]) stay.push_back(s);
    auto slots = fill(newN, taken, stay.size());
    for (std::size_t k = 0; k < stay.size(); ++k) sectionAfter_[static_cast<std::size_t>(stay[k])] = slots[k];

    for (int s = 0; s < oldN; ++s) {
        const int t = sectionAfter_[static_cast<std::size_t>(s)];
        if (gone[static_cast<std::size_t>(s)])
            updateItems_.push_back({Action::remove, IndexPath{s, S}, std::nullopt});
        else if (fresh[static_cast<std::size_t>(s)]) {
            updateItems_.push_back({Action::remove, IndexPath{s, S}, std::nullopt});
            updateItems_.push_back({Action::insert, std::nullopt, IndexPath{t, S}});
        } else if (movedOut[static_cast<std::size_t>(s)])
            updateItems_.push_back({Action::move, IndexPath{s, S}, IndexPath{t, S}});
    }
    for (int s : u.insertedSections) updateItems_.push_back({Action::insert, std::nullopt, IndexPath{s, S}});

    // Items: only sections that stay (moved or not, and not reloaded) carry theirs over.
    auto survives = [&](int s) {
        return !gone[static_cast<std::size_t>(s)] && !fresh[static_cast<std::size_t>(s)];
    };
    std::vector<int> sourceOf(static_cast<std::size_t>(newN), -1);
    for (int s = 0; s < oldN; ++s)
        if (survives(s)) sourceOf[static_cast<std::size_t>(sectionAfter_[static_cast<std::size_t>(s)])] = s;
    itemAfter_.resize(static_cast<std::size_t>(oldN));
    std::vector<std::vector<bool>> removed(static_cast<std::size_t>(oldN)),
        placed(static_cast<std::size_t>(newN));
    for (int s = 0; s < oldN; ++s) {
        itemAfter_[static_cast<std::size_t>(s)].assign(
            static_cast<std::size_t>(before[static_cast<std::size_t>(s)]), kGone);
        removed[static_cast<std::size_t>(s)].assign(
            static_cast<std::size_t>(before[static_cast<std::size_t>(s)]), false);
    }
    for (int t = 0; t < newN; ++t)
        placed[static_cast<std::size_t>(t)].assign(
            static_cast<std::size_t>(after[static_cast<std::size_t>(t)]), false);
    auto checkOldItem = [&](IndexPath p, const char* what) {
        checkOld(p.section, what);
        if (p.item < 0 || p.item >= before[static_cast<std::size_t>(p.section)])
            invalid(std::string("item ") + str(p.item) + " of section " + str(p.section) + " to " + what +
                    " does not exist (there were " + str(before[static_cast<std::size_t>(p.section)]) + ").");
    };
    auto checkNewItem = [&](IndexPath p, const char* what) {
        checkNew(p.section, what);
        if (p.item < 0 || p.item >= after[static_cast<std::size_t>(p.section)])
            invalid(std::string("item ") + str(p.item) + " of section " + str(p.section) + " to " + what +
                    " does not exist (there are " + str(after[static_cast<std::size_t>(p.section)]) + ").");
    };
    auto place = [&](IndexPath p) {
        auto slot = placed[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)];
        if (slot)
            invalid("item " + str(p.item) + " of section " + str(p.section) +
                    " is the target of two changes.");
        placed[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)] = true;
    };
    auto remove = [&](IndexPath p) {
        auto slot = removed[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)];
        if (slot)
            invalid("item " + str(p.item) + " of section " + str(p.section) + " is deleted or moved twice.");
        removed[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)] = true;
    };
    std::vector<int> insertedIn(static_cast<std::size_t>(newN)), deletedIn(static_cast<std::size_t>(oldN));
    std::vector<int> movedIn(static_cast<std::size_t>(newN)), movedFrom(static_cast<std::size_t>(oldN));
    for (auto p : u.deletedItems) {
        checkOldItem(p, "delete");
        if (!survives(p.section)) continue;
        remove(p);
        ++deletedIn[static_cast<std::size_t>(p.section)];
        updateItems_.push_back({Action::remove, p, std::nullopt});
    }
    for (auto p : u.insertedItems) {
        checkNewItem(p, "insert");
        if (sourceOf[static_cast<std::size_t>(p.section)] < 0) continue;
        place(p);
        ++insertedIn[static_cast<std::size_t>(p.section)];
        updateItems_.push_back({Action::insert, std::nullopt, p});
    }
    for (auto [from, to] : u.movedItems) {
        checkOldItem(from, "move");
        checkNewItem(to, "move to");
        if (!survives(from.section))
            invalid("item " + str(from.item) + " of section " + str(from.section) +
                    " is moved out of a section that is deleted or reloaded.");
        remove(from);
        ++movedFrom[static_cast<std::size_t>(from.section)];
        if (sourceOf[static_cast<std::size_t>(to.section)] >= 0) {
            place(to);
            ++movedIn[static_cast<std::size_t>(to.section)];
        }
        itemAfter_[static_cast<std::size_t>(from.section)][static_cast<std::size_t>(from.item)] = to;
        updateItems_.push_back({Action::move, from, to});
    }
    for (int s = 0; s < oldN; ++s) {
        if (!survives(s)) continue;
        const int t = sectionAfter_[static_cast<std::size_t>(s)];
        std::vector<int> stayItems;
        for (int i = 0; i < before[static_cast<std::size_t>(s)]; ++i)
            if (!removed[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)]) stayItems.push_back(i);
        auto itemSlots =
            fill(after[static_cast<std::size_t>(t)], placed[static_cast<std::size_t>(t)], stayItems.size());
        if (itemSlots.size() != stayItems.size())
            invalid("invalid number of items in section " + str(t) +
                    ". The number of items in an existing section after the update (" +
                    str(after[static_cast<std::size_t>(t)]) + ") must be equal to the number before it (" +
                    str(before[static_cast<std::size_t>(s)]) +
                    "), plus or minus the items inserted or deleted (" +
                    str(insertedIn[static_cast<std::size_t>(t)]) + " inserted, " +
                    str(deletedIn[static_cast<std::size_t>(s)]) +
                    " deleted) and plus or minus the items moved in or out (" +
                    str(movedIn[static_cast<std::size_t>(t)]) + " moved in, " +
                    str(movedFrom[static_cast<std::size_t>(s)]) + " moved out).");
        for (std::size_t k = 0; k < stayItems.size(); ++k)
            itemAfter_[static_cast<std::size_t>(s)][static_cast<std::size_t>(stayItems[k])] = {t,
                                                                                               itemSlots[k]};
    }
    for (auto p : u.reloadedItems) {
        checkOldItem(p, "reload");
        if (!survives(p.section)) continue;
        auto now = itemAfter(p);
        if (!now)
            invalid("item " + str(p.item) + " of section " + str(p.section) + " is reloaded and deleted.");
        updateItems_.push_back({Action::reload, p, *now});
        itemAfter_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)] = kGone;
    }
}

std::optional<int> CollectionUpdateMap::sectionAfter(int s) const {
    if (s < 0 || s >= static_cast<int>(sectionAfter_.size())) return std::nullopt;
    int t = sectionAfter_[static_cast<std::size_t>(s)];
    return t < 0 ? std::nullopt : std::optional<int>(t);
}

std::optional<IndexPath> CollectionUpdateMap::itemAfter(IndexPath p) const {
    if (p.section < 0 || p.section >= static_cast<int>(itemAfter_.size())) return std::nullopt;
    const auto& items = itemAfter_[static_cast<std::size_t>(p.section)];
    if (p.item < 0 || p.item >= static_cast<int>(items.size()) ||
        items[static_cast<std::size_t>(p.item)] == kGone)
        return std::nullopt;
    return items[static_cast<std::size_t>(p.item)];
}

std::vector<bool> longestIncreasingRun(const std::vector<std::size_t>& values) {
    // Patience sorting: tails[k] is the index of the smallest tail of a run of length k + 1.
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> previous(values.size(), -1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), values[i],
                                   [&](std::size_t t, std::size_t v) { return values[t] < v; });
        if (it != tails.begin()) previous[i] = static_cast<std::ptrdiff_t>(*(it - 1));
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> kept(values.size(), false);
    for (std::ptrdiff_t i = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); i >= 0;
         i = previous[static_cast<std::size_t>(i)])
        kept[static_cast<std::size_t>(i)] = true;
    return kept;
}

CollectionUpdates diff(const CollectionShape& from, const CollectionShape& to,
                       const std::vector<std::size_t>& reloaded) {
    CollectionUpdates u;

    // Sections: gone, new, and moved where they left the longest ordered run of the common ones.
    std::unordered_map<std::size_t, int> oldSection, newSection;
    for (std::size_t i = 0; i < from.sections.size(); ++i) oldSection[from.sections[i]] = static_cast<int>(i);
    for (std::size_t i = 0; i < to.sections.size(); ++i) newSection[to.sections[i]] = static_cast<int>(i);
    for (std::size_t i = 0; i < from.sections.size(); ++i)
        if (!newSection.contains(from.sections[i])) u.deletedSections.push_back(static_cast<int>(i));
    std::vector<std::size_t> commonOld;
    std::vector<int> commonNew;
    for (std::size_t i = 0; i < to.sections.size(); ++i) {
        auto it = oldSection.find(to.sections[i]);
        if (it == oldSection.end())
            u.insertedSections.push_back(static_cast<int>(i));
        else {
            commonOld.push_back(static_cast<std::size_t>(it->second));
            commonNew.push_back(static_cast<int>(i));
        }
    }
    auto keptSections = longestIncreasingRun(commonOld);
    for (std::size_t k = 0; k < commonOld.size(); ++k)
        if (!keptSections[k]) u.movedSections.push_back({static_cast<int>(commonOld[k]), commonNew[k]});

    // Items: where each one was, by key.
    std::unordered_map<std::size_t, IndexPath> oldPath;
    for (std::size_t s = 0; s < from.items.size(); ++s)
        for (std::size_t i = 0; i < from.items[s].size(); ++i)
            oldPath[from.items[s][i]] = {static_cast<int>(s), static_cast<int>(i)};
    std::unordered_set<std::size_t> present;
    for (std::size_t s = 0; s < to.sections.size() && s < to.items.size(); ++s) {
        const bool sectionIsNew = !oldSection.contains(to.sections[s]);
        const int sectionBefore = sectionIsNew ? -1 : oldSection[to.sections[s]];
        std::vector<std::size_t> stayOld;  // old indices of the items that stay in this section
        std::vector<int> stayNew;
        for (std::size_t i = 0; i < to.items[s].size(); ++i) {
            const std::size_t key = to.items[s][i];
            present.insert(key);
            if (sectionIsNew) continue;  // comes with its section
            const IndexPath now{static_cast<int>(s), static_cast<int>(i)};
            auto it = oldPath.find(key);
            if (it == oldPath.end()) {
                u.insertedItems.push_back(now);
            } else if (!newSection.contains(from.sections[static_cast<std::size_t>(it->second.section)])) {
                u.insertedItems.push_back(now);  // its old section is gone, and it with it
            } else if (it->second.section != sectionBefore) {
                u.movedItems.push_back({it->second, now});
            } else {
                stayOld.push_back(static_cast<std::size_t>(it->second.item));
                stayNew.push_back(static_cast<int>(i));
            }
        }
        auto kept = longestIncreasingRun(stayOld);
        for (std::size_t k = 0; k < stayOld.size(); ++k)
            if (!kept[k])
                u.movedItems.push_back(
                    {{sectionBefore, static_cast<int>(stayOld[k])}, {static_cast<int>(s), stayNew[k]}});
    }
    for (std::size_t s = 0; s < from.items.size(); ++s) {
        if (!newSection.contains(from.sections[s])) continue;  // goes with its section
        for (std::size_t i = 0; i < from.items[s].size(); ++i)
            if (!present.contains(from.items[s][i]))
                u.deletedItems.push_back({static_cast<int>(s), static_cast<int>(i)});
    }
    // Items that went into a new section leave a hole in their surviving old section.
    for (std::size_t s = 0; s < to.sections.size() && s < to.items.size(); ++s) {
        if (oldSection.contains(to.sections[s])) continue;
        for (std::size_t key : to.items[s]) {
            auto it = oldPath.find(key);
            if (it != oldPath.end() &&
                newSection.contains(from.sections[static_cast<std::size_t>(it->second.section)]))
                u.deletedItems.push_back(it->second);
        }
    }
    for (std::size_t key : reloaded) {
        auto it = oldPath.find(key);
        if (it == oldPath.end() || !present.contains(key)) continue;
        if (!newSection.contains(from.sections[static_cast<std::size_t>(it->second.section)])) continue;
        u.reloadedItems.push_back(it->second);
    }
    std::sort(u.deletedItems.begin(), u.deletedItems.end());
    std::sort(u.insertedItems.begin(), u.insertedItems.end());
    std::sort(u.movedItems.begin(), u.movedItems.end());
    return u;
}

}  // namespace platform::ui
