#pragma once

#include <optional>

namespace mirevan {

// The application's windows, one of each at most.
enum class AppWindowType : int { root = 0, alert = 1, statusBar = 2 };

// No type for a raw value outside the three.
constexpr std::optional<AppWindowType> appWindowTypeFromRawValue(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<AppWindowType>(raw);
}

}  // namespace mirevan
