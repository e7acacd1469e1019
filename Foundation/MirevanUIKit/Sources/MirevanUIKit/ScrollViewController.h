#pragma once

#include <Reactive/ObservableObject.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Published.h>
#include <UI/AnyView.h>
#include <UI/ScrollCore.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// One settable property of a scroll view, as a scroll view model names it.
template <class V>
struct ScrollViewProperty {
    std::string name;
    void (*write)(platform::ui::ScrollCore&, const V&);
};

namespace ScrollViewProperties {
const ScrollViewProperty<bool>& isScrollEnabled();
const ScrollViewProperty<double>& decelerationRate();
const ScrollViewProperty<bool>& scrollsToTop();
}  // namespace ScrollViewProperties

// Watches and configures the scroll core behind a declarative scroll view: the delegate of that core,
// it reports the end of drags and republishes the scroll state, forwards what it is told to the
// controller it replaced, and carries property values that `attachScrollViewController` writes into
// the core. Main thread only; a view keeps one as a state object, above the scroll view it attaches
// to, so it outlives that scroll view.
class ScrollViewController final : public platform::ObservableObject,
                                   public platform::ui::ScrollDelegate,
                                   public std::enable_shared_from_this<ScrollViewController> {
public:
    struct EndDraggingParameters {
        platform::gfx::Point targetContentOffset;
        platform::gfx::Point velocity;
    };

    // Property values keyed by property; each entry writes its value into a core.
    struct ScrollViewModel {
        struct Entry {
            std::any value;
            std::function<void(platform::ui::ScrollCore&)> config;
        };
        std::map<std::string, Entry> properties;

        template <class V>
        std::optional<V> get(const ScrollViewProperty<V>& property) const {
            auto it = properties.find(property.name);
            if (it == properties.end()) return std::nullopt;
            if (const auto* v = std::any_cast<std::optional<V>>(&it->second.value)) return *v;
            return std::nullopt;
        }
        template <class V>
        void set(const ScrollViewProperty<V>& property, std::optional<V> value) {
            properties[property.name] =
                Entry{value, [write = property.write, value](platform::ui::ScrollCore& core) {
                          if (value) write(core, *value);
                      }};
        }
    };

    platform::Published<ScrollViewModel> scrollViewModel{this, {}};
    platform::PassthroughSubject<platform::ui::ScrollCore*> didScrollEvents;
    platform::Published<platform::gfx::Point> contentOffset{this, {}};
    platform::Published<bool> isDragging{this, false};
    platform::PassthroughSubject<std::pair<platform::ui::ScrollCore*, EndDraggingParameters>> draggingEnded;
    platform::Published<bool> isDecelerating{this, false};
    // The controller this one took the core over from, told everything first.
    std::weak_ptr<ScrollViewController> scrollViewDelegate;

    template <class V>
    void setProperty(const ScrollViewProperty<V>& property, std::optional<V> value) {
        auto model = scrollViewModel.value();
        model.set(property, std::move(value));
        scrollViewModel = std::move(model);
    }

    // Becomes the core's delegate (keeping the one it replaces to forward to), then writes the model.
    void attach(platform::ui::ScrollCore& core);

    void didScroll(platform::ui::ScrollCore& core) override;
    void willBeginDragging(platform::ui::ScrollCore& core) override;
    void willEndDragging(platform::ui::ScrollCore& core, platform::gfx::Point velocity,
                         platform::gfx::Point& targetContentOffset) override;
    void didEndDragging(platform::ui::ScrollCore& core, bool willDecelerate) override;
    void didEndDecelerating(platform::ui::ScrollCore& core) override;
    void didEndScrollingAnimation(platform::ui::ScrollCore& core) override;

private:
    // Assignments land on a later turn of the main queue, as the scroll view's notifications do.
    void later(std::function<void(ScrollViewController&)> assign);
};

// Calls `customize` with the scroll core behind the scroll view this is applied to, whenever that view
// is installed or updated.
platform::ui::Modifier underlyingScrollView(std::function<void(platform::ui::ScrollCore&)> customize);

// Attaches the controller to the scroll view this is applied to after every update; none does nothing.
platform::ui::Modifier attachScrollViewController(std::shared_ptr<ScrollViewController> controller);

}  // namespace mirevan
