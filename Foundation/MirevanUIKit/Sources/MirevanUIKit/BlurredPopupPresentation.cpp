#include <MirevanUIKit/BlurredPopupPresentation.h>

#include <MirevanUIKit/NavigationBarConfig.h>
#include <MirevanUIKit/NavigationBarInstallation.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Sleep.h>
#include <Runtime/Task.h>
#include <UI/Lifecycle.h>
#include <UI/Preferences.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/Transition.h>

namespace mirevan {

namespace ui = platform::ui;
using Detent = BlurredPopupPresentationDetent;

namespace {

constexpr double kSlideOutWait = 0.35;
constexpr double kLayerFade = 0.15;

// A step that waits for the popup to slide out. Called off once another action is performed; the
// mark is read on the main thread right before the step applies, so a step called off after its wait
// but before its turn on the main thread does nothing.
struct PendingPopupStep {
    bool cancelled = false;
};

platform::Task<void> afterSlideOut(std::shared_ptr<PendingPopupStep> step, std::function<void()> apply) {
    try {
        co_await platform::sleep(kSlideOutWait);
    } catch (const platform::CancellationError&) {
        co_return;
    }
    co_await platform::switchTo(platform::DispatchQueue::main());
    if (step->cancelled) co_return;
    apply();
}

struct BlurredPopupPresenter {
    ui::AnyView base;
    std::optional<BlurredPopupEntry> item;

    ui::State<std::vector<Detent>> presentationDetents{
        BlurredPopupPresentationDetentsPreference::defaultValue()};
    ui::State<bool> transitionToFullscreen{false};
    ui::State<std::optional<FadedEdgeMask::Configuration>> contentFade{std::nullopt};
    ui::State<std::optional<double>> scrollToTopRequiredOffset{std::nullopt};
    ui::State<std::optional<BlurredPopupEntry>> presentedItem{std::nullopt};
    ui::State<bool> isPresented{false};
    ui::State<std::shared_ptr<PendingPopupStep>> presentationTask{nullptr};

    enum class TransitionAction { present, dismiss, replace };

    void perform(TransitionAction action, const std::optional<BlurredPopupEntry>& current) const {
        if (auto pending = presentationTask.get()) pending->cancelled = true;
        auto shown = isPresented;
        auto presented = presentedItem;
        switch (action) {
            case TransitionAction::present:
                shown.set(true);
                presented.set(current);
                return;
            case TransitionAction::dismiss: {
                shown.set(false);
                auto step = std::make_shared<PendingPopupStep>();
                presentationTask.set(step);
                afterSlideOut(step, [presented] {
                    presented.set(std::nullopt);
                }).detach(platform::DispatchQueue::main());
                return;
            }
            case TransitionAction::replace: {
                shown.set(false);
                auto step = std::make_shared<PendingPopupStep>();
                presentationTask.set(step);
                afterSlideOut(step, [presented, shown, current] {
                    presented.set(current);
                    shown.set(true);
                }).detach(platform::DispatchQueue::main());
                return;
            }
        }
    }

    ui::AnyView layer() const {
        const auto& entry = presentedItem.get();
        if (!entry) return ui::AnyView(ui::EmptyView());
        auto detents = presentationDetents;
        auto fullscreen = transitionToFullscreen;
        auto fade = contentFade;
        auto scrollToTop = scrollToTopRequiredOffset;
        auto build = entry->content;
        auto content = [build, detents, fullscreen, fade,
                        scrollToTop](const BlurredPopupContainerState& state) {
            return build(state) |
                   ui::onPreferenceChange<BlurredPopupPresentationDetentsPreference>(
                       [detents](const std::vector<Detent>& v) { detents.set(v); }) |
                   ui::onPreferenceChange<BlurredPopupTransitionsToFullScreenPreference>(
                       [fullscreen](const bool& v) { fullscreen.set(v); }) |
                   ui::onPreferenceChange<BlurredPopupContentFadePreference>(
                       [fade](const std::optional<FadedEdgeMask::Configuration>& v) { fade.set(v); }) |
                   ui::onPreferenceChange<BlurredPopupScrollToTopRequiredOffsetPreference>(
                       [scrollToTop](const std::optional<double>& v) { scrollToTop.set(v); });
        };
        return ui::AnyView(BlurredPopupContainer(isPresented.get(), presentationDetents.get(),
                                                 transitionToFullscreen.get(), contentFade.get(),
                                                 scrollToTopRequiredOffset.get(), content)) |
               navigationBarConfig(!isPresented.get(), {}) | configurableNavigationBar() |
               resetNavigationBarPresence() | ui::id(entry->id) |
               ui::transition(ui::Transition::opacity().animation(ui::Animation::easeInOut(kLayerFade)));
    }

    ui::AnyView body() const {
        auto self = *this;
        std::optional<ui::ViewId> id = item ? std::optional<ui::ViewId>(item->id) : std::nullopt;
        bool hadItem = item.has_value();
        return base | ui::overlay(ui::ZStack(ui::Alignment::center(), {layer()}), ui::Alignment::center()) |
               ui::onAppear([self, hadItem] {
                   if (hadItem) self.perform(TransitionAction::present, self.item);
               }) |
               ui::onChange<std::optional<ui::ViewId>>(
                   id, [self](const std::optional<ui::ViewId>& before, const std::optional<ui::ViewId>& now) {
                       if (!before)
                           self.perform(TransitionAction::present, self.item);
                       else if (!now)
                           self.perform(TransitionAction::dismiss, self.item);
                       else
                           self.perform(TransitionAction::replace, self.item);
                   });
    }
};

}  // namespace

ui::Modifier blurredPopup(std::optional<BlurredPopupEntry> item) {
    return ui::Modifier([item](ui::AnyView content) {
        return ui::AnyView(BlurredPopupPresenter{std::move(content), item});
    });
}

ui::Modifier blurredPopup(bool isPresented,
                          std::function<ui::AnyView(const BlurredPopupContainerState&)> content) {
    if (!isPresented) return blurredPopup(std::optional<BlurredPopupEntry>());
    return blurredPopup(BlurredPopupEntry{ui::ViewId("DefaultBlurredPopupItem"), std::move(content)});
}

}  // namespace mirevan
