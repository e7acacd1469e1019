#include <MirevanUIKit/Toast.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/DraggablePopup.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <Runtime/DispatchQueue.h>
#include <UI/Animation.h>
#include <UI/Environment.h>
#include <UI/Gesture.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/StateObject.h>
#include <UI/Text.h>
#include <UI/Transition.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ToastPtr = std::shared_ptr<ToastViewModel>;

ToastViewModel::ToastViewModel(std::string content, ToastPosition position, ToastDuration duration,
                               bool dismissByGestures, std::optional<HapticEvent> appearHaptic,
                               std::function<void()> onDismissed)
    : content(std::move(content)),
      position(position),
      duration(duration),
      dismissByGestures(dismissByGestures),
      appearHaptic(std::move(appearHaptic)),
      onDismissed(std::move(onDismissed)) {}

void ToastViewModel::present() {
    ++presentation_;
    shouldPresent = true;
    scheduleAutoDismiss();
}

void ToastViewModel::dismiss() {
    shouldPresent = false;
}

void ToastViewModel::didPresent() {
    scheduleAutoDismiss();
}

void ToastViewModel::handleTap() {
    if (dismissByGestures) shouldPresent = false;
}

bool ToastViewModel::shouldCloseByDrag() {
    if (dismissByGestures) shouldPresent = false;
    return dismissByGestures;
}

void ToastViewModel::scheduleAutoDismiss() {
    const auto* temporary = std::get_if<ToastDuration::Temporary>(&duration.value);
    if (!shouldPresent.value() || !temporary) return;
    // The hiding holds the model: it lives at least until the hiding has run.
    platform::DispatchQueue::main()->asyncAfter(
        temporary->seconds, [self = shared_from_this(), presentation = presentation_] {
            if (self->presentation_ == presentation && self->shouldPresent.value())
                self->shouldPresent = false;
        });
}

namespace {

ui::AnyView card(ui::AnyView content, std::function<void()> onTap) {
    auto rectangle = [](const ui::Rect& r) { return gfx::Path::rect(r); };
    return content | fontStyle(FontFactory::FontType::panagram, 14, 18) |
           foregroundColorStyle(gfx::Color::white().opacity(0.7)) |
           ui::background(ui::Rectangle().fill(gfx::Color::black()) |
                          cornerRadiusStyle(UIRectCorner::allCorners(), false)) |
           ui::contentShape(rectangle) | ui::onTapGesture(std::move(onTap)) |
           ui::padding(ui::EdgeInsets{10, 20, 15, 20});
}

ui::AnyView stringContent(const std::string& string) {
    return ui::Text(string) | ui::multilineTextAlignment(gfx::TextAlignment::center) |
           ui::padding(ui::EdgeInsets{13, 20, 13, 20});
}

struct ToastOverlayView {
    ui::ObservedObject<ToastViewModel> viewModel;
    ui::AnyView toastContentView;
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};

    ui::AnyView body() const {
        const auto model = viewModel.get();
        std::weak_ptr<ToastViewModel> weak = model;
        std::function<bool()> closeByDrag;
        if (model->dismissByGestures)
            closeByDrag = [weak] {
                auto m = weak.lock();
                return m && m->shouldCloseByDrag();
            };
        auto willChange = [weak, play = *playHaptic](bool target) {
            auto m = weak.lock();
            if (target && m && m->appearHaptic) play(*m->appearHaptic);
        };
        auto didChange = [weak](bool presented) {
            auto m = weak.lock();
            if (!m) return;
            if (presented) {
                m->didPresent();
            } else if (m->onDismissed) {
                m->onDismissed();
            }
        };
        auto popupCard = card(toastContentView, [weak] {
            if (auto m = weak.lock()) m->handleTap();
        });
        const auto position = model->position == ToastPosition::top
                                  ? DraggablePopupViewModifierPosition::top
                                  : DraggablePopupViewModifierPosition::bottom;
        return ui::Color::clear() |
               ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                           .maxHeight = std::numeric_limits<double>::infinity()}) |
               ui::allowsHitTesting(false) |
               draggablePopup(model->shouldPresent.value(), position, closeByDrag, willChange, didChange,
                              popupCard);
    }
};

ui::AnyView overlayFor(const ToastPtr& toast) {
    if (!toast) return ui::EmptyView{};
    // No entrance of its own (the popup slides in); removal fades out over 0.2 s whatever the change.
    auto transition = ui::Transition::asymmetric(
        ui::Transition::identity(), ui::Transition::opacity().animation(ui::Animation::easeOut(0.2)));
    return ui::AnyView(ToastOverlayView{toast, stringContent(toast->content)}) | ui::transition(transition) |
           ui::id(ui::ViewId(toast->id.uuidString()));
}

struct ToastPresentationContextModifier {
    ui::AnyView content;
    ui::State<ToastPtr> toast{nullptr};

    ui::AnyView body() const {
        ToastPresentationContextKey::Value show = [held = toast](ToastPtr next) {
            held.set(next);
            std::weak_ptr<ToastViewModel> shown = next;
            return ToastDismissAction{[held, shown] {
                // Only the toast this action was made for: a newer one stays.
                auto current = held.get();
                if (current && current == shown.lock()) held.set(nullptr);
            }};
        };
        return content | ui::environment<ToastPresentationContextKey>(show) |
               ui::overlay(ui::AnyView(ui::ZStack{overlayFor(*toast)}));
    }
};

platform::Task<void> handOver(std::function<void(const ToastPtr&)> hand, ToastPtr toast) {
    if (toast) hand(toast);
    co_return;
}

struct ToastModifier {
    ui::AnyView content;
    ToastPtr toast;
    ui::Environment<ToastPresentationContextKey> showToast{};
    ui::State<std::shared_ptr<ToastDismissAction>> dismissToast{nullptr};

    ui::AnyView body() const {
        std::function<void(const ToastPtr&)> hand = [show = *showToast,
                                                     stored = dismissToast](const ToastPtr& t) {
            if (t) {
                stored.set(std::make_shared<ToastDismissAction>(show(t)));
            } else if (auto action = stored.get()) {
                action->dismiss();
            }
        };
        // A toast already set when the view first appears is handed over then: a change handler
        // does not see the initial value.
        return content | onFirstAppear([hand, toast = toast] { return handOver(hand, toast); }) |
               ui::onChange<ToastPtr>(toast, [hand](const ToastPtr&, const ToastPtr& now) { hand(now); }) |
               ui::onDisappear([stored = dismissToast] {
                   if (auto action = stored.get()) action->dismiss();
               });
    }
};

}  // namespace

ui::AnyView ToastView::body() const {
    return stringContent(string) | fontStyle(FontFactory::FontType::panagram, 14, 18) |
           foregroundColorStyle(gfx::Color::white().opacity(0.7)) |
           ui::background(ui::Rectangle().fill(gfx::Color::black()) |
                          cornerRadiusStyle(UIRectCorner::allCorners(), false));
}

ui::Modifier toastOverlay(ToastPtr toast) {
    return ui::Modifier([toast](ui::AnyView content) {
        return std::move(content) | ui::overlay(ui::AnyView(ui::ZStack{overlayFor(toast)}));
    });
}

ui::Modifier toastPresentationContext() {
    return ui::Modifier([](ui::AnyView content) {
        return ui::AnyView(ToastPresentationContextModifier{std::move(content)});
    });
}

ui::Modifier toast(ToastPtr toast) {
    return ui::Modifier([toast](ui::AnyView content) {
        return ui::AnyView(ToastModifier{std::move(content), toast});
    });
}

}  // namespace mirevan
