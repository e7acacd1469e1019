#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform {

// A thread-safe in-memory cache that evicts the least recently used entries once the number of entries
// passes `countLimit` or the summed costs pass `totalCostLimit` (0: no limit). A lookup counts as a use.
// An entry costing more than the whole limit is not kept at all.
template <class Key, class Value, class Hash = std::hash<Key>>
class Cache {
public:
    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    std::size_t countLimit() const {
        return locked([&] { return countLimit_; });
    }
    void setCountLimit(std::size_t limit) {
        locked([&] {
            countLimit_ = limit;
            trim();
        });
    }
    std::uint64_t totalCostLimit() const {
        return locked([&] { return costLimit_; });
    }
    void setTotalCostLimit(std::uint64_t limit) {
        locked([&] {
            costLimit_ = limit;
            trim();
        });
    }

    std::optional<Value> object(const Key& key) {
        return locked([&]() -> std::optional<Value> {
            auto found = index_.find(key);
            if (found == index_.end()) return std::nullopt;
            entries_.splice(entries_.begin(), entries_, found->second);
            return found->second->value;
        });
    }

    void setObject(Value value, const Key& key, std::uint64_t cost = 0) {
        locked([&] {
            erase(key);
            if (costLimit_ != 0 && cost > costLimit_) return;
            entries_.push_front({key, std::move(value), cost});
            index_.emplace(key, entries_.begin());
            totalCost_ += cost;
            trim();
        });
    }

    void removeObject(const Key& key) {
        locked([&] { erase(key); });
    }
    void removeAllObjects() {
        locked([&] {
            index_.clear();
            entries_.clear();
            totalCost_ = 0;
        });
    }

    std::size_t count() const {
        return locked([&] { return entries_.size(); });
    }
    std::uint64_t totalCost() const {
        return locked([&] { return totalCost_; });
    }

private:
    struct Entry {
        Key key;
        Value value;
        std::uint64_t cost;
    };

    template <class F>
    auto locked(F f) const {
        std::lock_guard lock(mutex_);
        return f();
    }

    void erase(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return;
        totalCost_ -= found->second->cost;
        entries_.erase(found->second);
        index_.erase(found);
    }

    void trim() {
        while (!entries_.empty() && ((countLimit_ != 0 && entries_.size() > countLimit_) ||
                                     (costLimit_ != 0 && totalCost_ > costLimit_))) {
            erase(Key(entries_.back().key));
        }
    }

    mutable std::mutex mutex_;
    std::size_t countLimit_ = 0;
    std::uint64_t costLimit_ = 0;
    std::uint64_t totalCost_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace platform
