#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A named, registered conversion of values (NSValueTransformer): the object layer looks transformers
// up by name, so whichever one is registered under a name serves every caller of that name.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    // The converted value; an empty `std::any` when `value` cannot be converted.
    virtual std::any transformedValue(const std::any& value) const = 0;

    // Registers `transformer` under `name`, replacing any earlier one; nullptr removes it.
    static void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer,
                                    std::string_view name);
    static std::shared_ptr<const ValueTransformer> valueTransformer(std::string_view name);
};

// The name under which the ISO 8601 date transformer is registered.
inline constexpr std::string_view ISO8601DateValueTransformerName = "ISO8601DateValueTransformer";

// Date to ISO 8601 text (whole seconds, or milliseconds when the date has a fraction, in UTC) and
// text back to Date.
class ISO8601DateValueTransformer : public ValueTransformer {
public:
    std::any transformedValue(const std::any& value) const override;
    std::any reverseTransformedValue(const std::any& value) const;
};

}  // namespace platform
