#include <MirevanUIKit/DraggablePopup.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Animation.h>
#include <UI/GeometryReader.h>
#include <UI/Gesture.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/State.h>
#include <UI/Transaction.h>

#include <algorithm>
#include <cmath>

namespace mirevan {

namespace ui = platform::ui;
using Position = DraggablePopupViewModifierPosition;

namespace {

struct PopupState {
    ui::State<std::optional<double>> dragTranslation;  // while a drag runs
    ui::State<double> lastDragPosition;
    ui::State<bool> isPresented;
    ui::State<bool> isAppeared;
    ui::State<double> contentHeight;
    ui::State<ui::EdgeInsets> safeAreaInsets;
};

double clampedToEdge(double translation, Position position) {
    return position == Position::bottom ? std::max(translation, 0.0) : std::min(translation, 0.0);
}

struct DraggablePopupViewModifier {
    ui::AnyView content;
    bool shouldPresent = false;
    Position position = Position::bottom;
    ui::AnyView popupContent;
    std::function<void(bool)> stateWillChange;
    std::function<void(bool)> stateDidChange;
    std::function<bool()> closeByDrag;
    PopupState state{};
    // Lives as long as the view's identity: work posted for later does nothing once the view is gone.
    // Only ever captured weakly.
    ui::State<std::shared_ptr<bool>> lifetime{std::make_shared<bool>(true)};

    double hiddenOffset() const {
        const auto insets = *state.safeAreaInsets;
        return position == Position::top ? -(*state.contentHeight + insets.top)
                                         : *state.contentHeight + insets.bottom;
    }

    double popupOffset() const {
        if (!*state.isPresented) return hiddenOffset();
        if (!closeByDrag) return 0;
        if (auto drag = *state.dragTranslation) return clampedToEdge(*drag, position);
        return *state.lastDragPosition;
    }

    // Starts a show or a hide toward `target` unless the popup is off screen or there already.
    static void updatePresentation(bool target, ui::State<bool> isAppeared, ui::State<bool> isPresented,
                                   ui::State<double> lastDragPosition, std::weak_ptr<bool> alive,
                                   std::function<void(bool)> willChange,
                                   std::function<void(bool)> didChange) {
        if (!*isAppeared || *isPresented == target) return;
        platform::DispatchQueue::main()->async(platform::guard(alive, [willChange, target](bool&) {
            if (willChange) willChange(target);
        }));
        const auto animation = target ? ui::Animation::easeOut(0.3) : ui::Animation::easeIn(0.3);
        ui::withAnimation(
            animation, [&] { isPresented.set(target); },
            platform::guard(alive, [isPresented, lastDragPosition, target, didChange](bool&) {
                // A show or hide taken over by the opposite one reports when that one ends.
                if (*isPresented != target) return;
                // A popup closed by a drag comes back at its resting place, not where it was let go.
                if (!target) lastDragPosition.set(0);
                if (didChange) didChange(target);
            }));
    }

    static void onDragEnded(const ui::DragGesture::Value& value, Position position, PopupState state,
                            const std::function<bool()>& closeByDrag) {
        const double released = clampedToEdge(value.translation.height, position);
        ui::Transaction still;
        still.disablesAnimations = true;
        ui::withTransaction(still, [&] { state.lastDragPosition.set(released); });
        const double predicted = std::abs(clampedToEdge(value.predictedEndTranslation.height, position));
        const bool farEnough = !(predicted < 0.5 * *state.contentHeight);
        if (farEnough && closeByDrag && closeByDrag()) return;
        ui::withAnimation([&] { state.lastDragPosition.set(0); });
    }

    ui::AnyView popup() const {
        auto popup = popupContent |
                     measureSize([height = state.contentHeight](const std::optional<ui::Size>& size) {
                         height.set(size ? size->height : 0);
                     }) |
                     ui::offset(0, popupOffset());
        if (!closeByDrag) return popup;
        auto drag = ui::DragGesture(10);
        drag.updating<std::optional<double>>(
            state.dragTranslation.binding(), std::nullopt,
            [](const ui::DragGesture::Value& v, std::optional<double>& t) { t = v.translation.height; });
        drag.onEnded([position = position, state = state, closeByDrag = closeByDrag](
                         const ui::DragGesture::Value& v) { onDragEnded(v, position, state, closeByDrag); });
        return popup | ui::simultaneousGesture(ui::share(std::move(drag)));
    }

    ui::AnyView body() const {
        const auto alignment = position == Position::top ? ui::Alignment::top() : ui::Alignment::bottom();
        const std::weak_ptr<bool> alive = *lifetime;
        auto update = [appeared = state.isAppeared, presented = state.isPresented,
                       last = state.lastDragPosition, alive, willChange = stateWillChange,
                       didChange = stateDidChange](bool target) {
            updatePresentation(target, appeared, presented, last, alive, willChange, didChange);
        };
        return content |
               ui::background(ui::GeometryReader([insets =
                                                      state.safeAreaInsets](const ui::GeometryProxy& proxy) {
                   // Only measures: a full-size layer that took touches would block the screen below
                   // the popup's host (a toast's context) for as long as it stands.
                   return ui::Color::clear() | ui::allowsHitTesting(false) |
                          ui::onChange<ui::EdgeInsets>(
                              proxy.safeAreaInsets,
                              [insets](const ui::EdgeInsets&, const ui::EdgeInsets& now) { insets.set(now); },
                              true);
               })) |
               ui::overlay(popup(), alignment) |
               ui::onAppear([appeared = state.isAppeared, update, shouldPresent = shouldPresent, alive] {
                   appeared.set(true);
                   // On the next turn, once the content's first measurement has placed it out of view,
                   // so it slides in from past its edge.
                   platform::DispatchQueue::main()->async(
                       platform::guard(alive, [update, shouldPresent](bool&) { update(shouldPresent); }));
               }) |
               ui::onDisappear([appeared = state.isAppeared] { appeared.set(false); }) |
               ui::onChange<bool>(shouldPresent, [update](const bool&, const bool& now) { update(now); });
    }
};

}  // namespace

ui::Modifier draggablePopup(bool shouldPresent, Position position, std::function<bool()> closeByDrag,
                            std::function<void(bool)> stateWillChange,
                            std::function<void(bool)> stateDidChange, ui::AnyView content) {
    return ui::Modifier([=](ui::AnyView modified) {
        return ui::AnyView(DraggablePopupViewModifier{std::move(modified), shouldPresent, position, content,
                                                      stateWillChange, stateDidChange, closeByDrag});
    });
}

}  // namespace mirevan
