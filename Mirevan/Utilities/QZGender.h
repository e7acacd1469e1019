#pragma once

#include <Core/Coding.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace mirevan {

// The object layer's gender values; other integers can arrive and lie outside the enumeration.
enum class QZGender : int { male = 1, female = 2, nonbinary = 3 };

// Coded as its integer.
constexpr auto codingRawValues(QZGender) {
    return platform::intRawValues<QZGender>(
        {{QZGender::male, 1}, {QZGender::female, 2}, {QZGender::nonbinary, 3}});
}

inline constexpr std::array<QZGender, 3> kAllQZGenders{QZGender::female, QZGender::male, QZGender::nonbinary};

// "male", "female", "non-binary", or "unknown" for any other value.
std::string_view identifier(QZGender gender);

// The localized title of the gender (`localized` looks a string key up), or "Unknown".
std::string localizedTitle(QZGender gender,
                           const std::function<std::string(std::string_view key)>& localized);

}  // namespace mirevan
