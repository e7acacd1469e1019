#pragma once

#include <UI/Collection/CollectionUpdates.h>

#include <Runtime/Error.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::ui {

// The state of a collection's data: sections and the items of each, by identifier. Identifiers are
// hashable values, unique among the sections and among the items; changing a snapshot with one that
// is already there, or naming one that is not, throws platform::Error.
template <class SectionId, class ItemId>
class NSDiffableDataSourceSnapshot {
public:
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfItems() const { return static_cast<int>(sectionOf_.size()); }
    int numberOfItems(const SectionId& section) const {
        return static_cast<int>(items_[sectionIndex(section)].size());
    }
    const std::vector<SectionId>& sectionIdentifiers() const { return sections_; }
    std::vector<ItemId> itemIdentifiers() const {
        std::vector<ItemId> all;
        all.reserve(sectionOf_.size());
        for (const auto& s : items_) all.insert(all.end(), s.begin(), s.end());
        return all;
    }
    const std::vector<ItemId>& itemIdentifiers(const SectionId& section) const {
        return items_[sectionIndex(section)];
    }
    std::optional<SectionId> sectionIdentifier(const ItemId& item) const {
        auto it = sectionOf_.find(item);
        return it == sectionOf_.end() ? std::nullopt : std::optional<SectionId>(it->second);
    }
    // Places among all items and among the sections.
    std::optional<int> indexOfItem(const ItemId& item) const {
        auto it = sectionOf_.find(item);
        if (it == sectionOf_.end()) return std::nullopt;
        int before = 0;
        const std::size_t s = sectionIndex(it->second);
        for (std::size_t k = 0; k < s; ++k) before += static_cast<int>(items_[k].size());
        return before + static_cast<int>(position(s, item));
    }
    std::optional<int> indexOfSection(const SectionId& section) const {
        auto it = std::find(sections_.begin(), sections_.end(), section);
        return it == sections_.end() ? std::nullopt
                                     : std::optional<int>(static_cast<int>(it - sections_.begin()));
    }
    std::optional<IndexPath> indexPath(const ItemId& item) const {
        auto it = sectionOf_.find(item);
        if (it == sectionOf_.end()) return std::nullopt;
        const std::size_t s = sectionIndex(it->second);
        return IndexPath{static_cast<int>(s), static_cast<int>(position(s, item))};
    }
    bool contains(const ItemId& item) const { return sectionOf_.contains(item); }

    // Sections.
    void appendSections(const std::vector<SectionId>& sections) {
        insertSectionsAt(sections_.size(), sections);
    }
    void insertSectionsBefore(const std::vector<SectionId>& sections, const SectionId& before) {
        insertSectionsAt(sectionIndex(before), sections);
    }
    void insertSectionsAfter(const std::vector<SectionId>& sections, const SectionId& after) {
        insertSectionsAt(sectionIndex(after) + 1, sections);
    }
    void deleteSections(const std::vector<SectionId>& sections) {
        for (const auto& s : sections) {
            const std::size_t i = sectionIndex(s);
            for (const auto& item : items_[i]) forget(item);
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void moveSectionBefore(const SectionId& section, const SectionId& before) {
        moveSection(section, before, 0);
    }
    void moveSectionAfter(const SectionId& section, const SectionId& after) {
        moveSection(section, after, 1);
    }
    void reloadSections(const std::vector<SectionId>& sections) {
        for (const auto& s : sections) mark(items_[sectionIndex(s)], reloaded_);
    }
    void reconfigureSections(const std::vector<SectionId>& sections) {
        for (const auto& s : sections) mark(items_[sectionIndex(s)], reconfigured_);
    }

    // Items.
    void appendItems(const std::vector<ItemId>& items) {
        if (sections_.empty())
            throw Error("There are currently no sections in the data source. Please add a section first.");
        appendItems(items, sections_.back());
    }
    void appendItems(const std::vector<ItemId>& items, const SectionId& section) {
        const std::size_t s = sectionIndex(section);
        insertItemsAt(s, items_[s].size(), items);
    }
    void insertItemsBefore(const std::vector<ItemId>& items, const ItemId& before) {
        auto [s, i] = place(before);
        insertItemsAt(s, i, items);
    }
    void insertItemsAfter(const std::vector<ItemId>& items, const ItemId& after) {
        auto [s, i] = place(after);
        insertItemsAt(s, i + 1, items);
    }
    void deleteItems(const std::vector<ItemId>& items) {
        for (const auto& item : items) {
            auto [s, i] = place(item);
            items_[s].erase(items_[s].begin() + static_cast<std::ptrdiff_t>(i));
            forget(item);
        }
    }
    void deleteAllItems() {
        sections_.clear();
        items_.clear();
        sectionOf_.clear();
        reloaded_.clear();
        reconfigured_.clear();
    }
    void moveItemBefore(const ItemId& item, const ItemId& before) { moveItem(item, before, 0); }
    void moveItemAfter(const ItemId& item, const ItemId& after) { moveItem(item, after, 1); }
    // Reloading makes a new cell for the item; reconfiguring fills the cell it has again.
    void reloadItems(const std::vector<ItemId>& items) { mark(items, reloaded_); }
    void reconfigureItems(const std::vector<ItemId>& items) { mark(items, reconfigured_); }
    const std::vector<ItemId>& reloadedItemIdentifiers() const { return reloaded_; }
    const std::vector<ItemId>& reconfiguredItemIdentifiers() const { return reconfigured_; }

    // The same data, without the marks for reloading and reconfiguring.
    NSDiffableDataSourceSnapshot withoutMarks() const {
        auto copy = *this;
        copy.reloaded_.clear();
        copy.reconfigured_.clear();
        return copy;
    }

    // The batch update that turns `from` into `to`, with `to`'s reloads.
    static CollectionUpdates difference(const NSDiffableDataSourceSnapshot& from,
                                        const NSDiffableDataSourceSnapshot& to) {
        std::unordered_map<SectionId, std::size_t> sectionKeys;
        std::unordered_map<ItemId, std::size_t> itemKeys;
        auto shape = [&](const NSDiffableDataSourceSnapshot& s) {
            CollectionShape out;
            for (std::size_t k = 0; k < s.sections_.size(); ++k) {
                out.sections.push_back(
                    sectionKeys.try_emplace(s.sections_[k], sectionKeys.size()).first->second);
                auto& keys = out.items.emplace_back();
                keys.reserve(s.items_[k].size());
                for (const auto& item : s.items_[k])
                    keys.push_back(itemKeys.try_emplace(item, itemKeys.size()).first->second);
            }
            return out;
        };
        CollectionShape a = shape(from), b = shape(to);
        std::vector<std::size_t> reloaded;
        for (const auto& item : to.reloaded_) reloaded.push_back(itemKeys.at(item));
        return diff(a, b, reloaded);
    }

private:
    std::size_t sectionIndex(const SectionId& section) const {
        auto it = std::find(sections_.begin(), sections_.end(), section);
        if (it == sections_.end()) throw Error("Invalid section identifier: it is not in the snapshot.");
        return static_cast<std::size_t>(it - sections_.begin());
    }
    std::size_t position(std::size_t s, const ItemId& item) const {
        return static_cast<std::size_t>(std::find(items_[s].begin(), items_[s].end(), item) -
                                        items_[s].begin());
    }
    std::pair<std::size_t, std::size_t> place(const ItemId& item) const {
        auto it = sectionOf_.find(item);
        if (it == sectionOf_.end()) throw Error("Invalid item identifier: it is not in the snapshot.");
        const std::size_t s = sectionIndex(it->second);
        return {s, position(s, item)};
    }
    void insertSectionsAt(std::size_t at, const std::vector<SectionId>& sections) {
        std::unordered_set<SectionId> seen;
        for (const auto& s : sections)
            if (!seen.insert(s).second || std::find(sections_.begin(), sections_.end(), s) != sections_.end())
                throw Error("Section identifiers must be unique in a snapshot; one is already there.");
        sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(at), sections.begin(),
                         sections.end());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), sections.size(), {});
    }
    void insertItemsAt(std::size_t s, std::size_t at, const std::vector<ItemId>& items) {
        std::unordered_set<ItemId> seen;
        for (const auto& item : items)
            if (!seen.insert(item).second || sectionOf_.contains(item))
                throw Error("Item identifiers must be unique in a snapshot; one is already there.");
        items_[s].insert(items_[s].begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
        for (const auto& item : items) sectionOf_.emplace(item, sections_[s]);
    }
    void moveItem(const ItemId& item, const ItemId& anchor, std::size_t after) {
        if (item == anchor) return;
        auto [s, i] = place(item);
        place(anchor);
        items_[s].erase(items_[s].begin() + static_cast<std::ptrdiff_t>(i));
        sectionOf_.erase(item);
        auto [t, j] = place(anchor);
        items_[t].insert(items_[t].begin() + static_cast<std::ptrdiff_t>(j + after), item);
        sectionOf_.emplace(item, sections_[t]);
    }
    void moveSection(const SectionId& section, const SectionId& anchor, std::size_t after) {
        if (section == anchor) return;
        std::size_t i = sectionIndex(section);
        sectionIndex(anchor);
        auto items = std::move(items_[i]);
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        const std::size_t j = sectionIndex(anchor) + after;
        sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(j), section);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(j), std::move(items));
    }
    void forget(const ItemId& item) {
        sectionOf_.erase(item);
        std::erase(reloaded_, item);
        std::erase(reconfigured_, item);
    }
    void mark(const std::vector<ItemId>& items, std::vector<ItemId>& list) {
        for (const auto& item : items) {
            place(item);
            if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
        }
    }

    std::vector<SectionId> sections_;
    std::vector<std::vector<ItemId>> items_;
    std::unordered_map<ItemId, SectionId> sectionOf_;
    std::vector<ItemId> reloaded_, reconfigured_;
};

}  // namespace platform::ui
