#pragma once

#include <Core/Cache.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

struct MemoryCacheConfig {
    // Absent: no limit.
    std::optional<std::int64_t> countLimit;
    std::optional<std::int64_t> maxSizeLimit;
};

template <class Key, class Value>
class MemoryCaching {
public:
    virtual ~MemoryCaching() = default;
    virtual std::optional<Value> value(const Key& key) = 0;
    virtual void set(Value value, const Key& key) = 0;
    virtual void remove(const Key& key) = 0;
};

// An in-process cache, least recently used out past its limits. Each entry costs what `cost` says
// (for images, their decoded bytes), so the size limit bounds the memory the entries hold.
template <class Key, class Value>
class MemoryCache final : public MemoryCaching<Key, Value> {
public:
    using Cost = std::function<std::uint64_t(const Value&)>;

    explicit MemoryCache(MemoryCacheConfig config, Cost cost = nullptr) : cost_(std::move(cost)) {
        cache_.setCountLimit(std::size_t(std::max<std::int64_t>(config.countLimit.value_or(0), 0)));
        cache_.setTotalCostLimit(std::uint64_t(std::max<std::int64_t>(config.maxSizeLimit.value_or(0), 0)));
    }

    std::optional<Value> value(const Key& key) override { return cache_.object(key); }
    void set(Value value, const Key& key) override {
        const std::uint64_t cost = cost_ ? cost_(value) : 0;
        cache_.setObject(std::move(value), key, cost);
    }
    void remove(const Key& key) override { cache_.removeObject(key); }

    std::size_t countLimit() const { return cache_.countLimit(); }
    std::uint64_t totalCostLimit() const { return cache_.totalCostLimit(); }
    std::uint64_t totalCost() const { return cache_.totalCost(); }

private:
    platform::Cache<Key, Value> cache_;
    Cost cost_;
};

}  // namespace mirevan
