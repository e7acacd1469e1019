#pragma once

#include <UI/AnyView.h>
#include <UI/Transition.h>

#include <functional>
#include <optional>

namespace mirevan {

// A full-screen layer, dimmed (black at 0.7) or clear, that catches every tap on it and reaches past
// the safe area; it fades in over 0.6 s each time it is inserted.
struct ModalBackground {
    std::function<void()> onTapBackground;
    bool isDimmed = true;
    platform::ui::AnyView body() const;
};

// Content centred over a modal background, at its own size.
struct ModalContainerView {
    platform::ui::AnyView content;
    bool dimmedBackground = true;
    std::function<void()> onTapBackground;
    ModalContainerView(bool dimmedBackground, std::function<void()> onTapBackground,
                       platform::ui::AnyView content)
        : content(std::move(content)),
          dimmedBackground(dimmedBackground),
          onTapBackground(std::move(onTapBackground)) {}
    platform::ui::AnyView body() const;
};

// A rounded card at most 616 points tall, 15 points from the edges, that slides up 35 points into
// place over a modal background whose taps do nothing.
struct PopupContainerView {
    platform::ui::AnyView content;
    bool dimmedBackground = true;
    PopupContainerView(bool dimmedBackground, platform::ui::AnyView content)
        : content(std::move(content)), dimmedBackground(dimmedBackground) {}
    platform::ui::AnyView body() const;
};

// Overlays the view with a modal container for as long as `item` is present.
template <class Item>
platform::ui::Modifier modalOverlay(const std::optional<Item>& item, bool dimmedBackground,
                                    std::function<void()> onTapBackground,
                                    platform::ui::Transition transition,
                                    std::function<platform::ui::AnyView(const Item&)> content);

namespace detail {
platform::ui::Modifier modalOverlay(std::optional<platform::ui::AnyView> content, bool dimmedBackground,
                                    std::function<void()> onTapBackground,
                                    platform::ui::Transition transition);
}

template <class Item>
platform::ui::Modifier modalOverlay(const std::optional<Item>& item, bool dimmedBackground,
                                    std::function<void()> onTapBackground,
                                    platform::ui::Transition transition,
                                    std::function<platform::ui::AnyView(const Item&)> content) {
    std::optional<platform::ui::AnyView> built;
    if (item) built = content(*item);
    return detail::modalOverlay(std::move(built), dimmedBackground, std::move(onTapBackground),
                                std::move(transition));
}

}  // namespace mirevan
