#pragma once

#include <cstddef>
#include <functional>
#include <variant>

namespace mirevan {

// The category of a blurred message, which decides whether it may be shown.
enum class BlurredMessageContentType { common, photo, advancedAI, selfie, stableDiffusionImage };

// Whether content is shown as it is or hidden under the blur overlay.
struct SensitiveContentState {
    enum class BlockMode { popupUnlock };
    struct Allowed {
        friend bool operator==(Allowed, Allowed) = default;
    };
    struct Blocked {
        BlockMode mode = BlockMode::popupUnlock;
        friend bool operator==(Blocked, Blocked) = default;
    };
    std::variant<Allowed, Blocked> value;

    static SensitiveContentState allowed() { return {Allowed{}}; }
    static SensitiveContentState blocked(BlockMode mode) { return {Blocked{mode}}; }
    bool isBlocked() const { return std::holds_alternative<Blocked>(value); }

    friend bool operator==(const SensitiveContentState&, const SensitiveContentState&) = default;
};

}  // namespace mirevan

template <>
struct std::hash<mirevan::SensitiveContentState> {
    std::size_t operator()(const mirevan::SensitiveContentState& state) const noexcept {
        if (const auto* blocked = std::get_if<mirevan::SensitiveContentState::Blocked>(&state.value))
            return 1 + static_cast<std::size_t>(blocked->mode);
        return 0;
    }
};
