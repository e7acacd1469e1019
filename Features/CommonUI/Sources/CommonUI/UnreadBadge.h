#pragma once

#include <UI/AnyView.h>

namespace mirevan {

// The glowing yellow dot that marks unread content. It always draws the same 10 × 10 dot; callers
// place it and show or hide it through its opacity.
struct UnreadBadge {
    platform::ui::AnyView body() const;
};

}  // namespace mirevan
