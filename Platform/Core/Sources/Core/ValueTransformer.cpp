#include <Core/ValueTransformer.h>

#include <Core/Date.h>
#include <Core/ISO8601DateFormatter.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ValueTransformer>, std::less<>> transformers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void ValueTransformer::setValueTransformer(std::shared_ptr<const ValueTransformer> transformer,
                                           std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (transformer)
        r.transformers.insert_or_assign(std::string(name), std::move(transformer));
    else if (auto it = r.transformers.find(name); it != r.transformers.end())
        r.transformers.erase(it);
}

std::shared_ptr<const ValueTransformer> ValueTransformer::valueTransformer(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.transformers.find(name);
    return it == r.transformers.end() ? nullptr : it->second;
}

std::any ISO8601DateValueTransformer::transformedValue(const std::any& value) const {
    const auto* date = std::any_cast<Date>(&value);
    if (!date) return {};
    const auto seconds = date->timeIntervalSince1970();
    const bool whole = seconds == static_cast<double>(static_cast<std::int64_t>(seconds));
    return ISO8601DateFormatter{.withFractionalSeconds = !whole}.string(*date);
}

std::any ISO8601DateValueTransformer::reverseTransformedValue(const std::any& value) const {
    const auto* text = std::any_cast<std::string>(&value);
    if (!text) return {};
    auto date = ISO8601DateFormatter{}.date(*text);
    if (!date) date = ISO8601DateFormatter{.withFractionalSeconds = true}.date(*text);
    if (!date) return {};
    return *date;
}

}  // namespace platform
