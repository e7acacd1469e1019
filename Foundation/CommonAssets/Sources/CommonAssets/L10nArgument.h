#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace mirevan {

// A value put into a localised text: a text as it is, or an integer in plain decimal digits (1500,
// never "1,500"), whatever the language, so the locale never changes how a value is shown.
class L10nArgument {
public:
    L10nArgument(std::string text) : text_(std::move(text)) {}
    L10nArgument(std::string_view text) : text_(text) {}
    L10nArgument(const char* text) : text_(text) {}
    template <std::integral Integer>
    requires(!std::same_as<std::remove_cv_t<Integer>, bool>) L10nArgument(Integer value)
        : text_(std::to_string(value)) {}

    const std::string& text() const& { return text_; }
    std::string take() && { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace mirevan
