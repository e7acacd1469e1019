#include <MirevanUIKit/AppearanceModifiers.h>

#include <MirevanUIKit/AppStateController.h>

#include <Logger/Logger.h>
#include <UI/Environment.h>
#include <UI/State.h>
#include <UI/StateObject.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

struct FirstAppear {
    ui::AnyView content;
    std::function<platform::Task<void>()> action;
    ui::State<bool> isFirstAppear{true};

    ui::AnyView body() const {
        return content | ui::task([flag = isFirstAppear, action = action]() -> platform::Task<void> {
                   return run(flag, action);
               });
    }
    // The flag is cleared before the action starts, so an action cancelled by a disappearance is
    // not started again.
    static platform::Task<void> run(ui::State<bool> flag, std::function<platform::Task<void>()> action) {
        if (!flag.get()) co_return;
        flag.set(false);
        co_await action();
    }
};

struct WindowPresentationHaptics {
    ui::AnyView content;
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};

    ui::AnyView body() const {
        auto play = playHaptic.get();
        return content | onFirstAppear([play]() -> platform::Task<void> {
                   play(HapticEvent::windowOpen());
                   co_return;
               }) |
               ui::onDisappear([play] { play(HapticEvent::windowClose()); });
    }
};

void trace(const std::string& message) {
    Logger::shared().log(LogLevelFlag::trace, LogMessage(message), LogCategoryFlag::navigation,
                         "View+Logging", "traceLifecycle(name:isShown:)", __LINE__);
}

}  // namespace

ui::Modifier onFirstAppear(std::function<platform::Task<void>()> action) {
    return ui::Modifier([action = std::move(action)](ui::AnyView content) {
        return ui::AnyView(FirstAppear{std::move(content), action});
    });
}

ui::Modifier windowPresentationHaptics() {
    return ui::Modifier(
        [](ui::AnyView content) { return ui::AnyView(WindowPresentationHaptics{std::move(content)}); });
}

ui::Modifier traceLifecycle(std::string name, bool isShown) {
    return ui::Modifier([name = std::move(name), isShown](ui::AnyView content) {
        return content | ui::onAppear([name] { trace(name + " did appear"); }) |
               ui::onDisappear([name] { trace(name + " did disappear"); }) |
               ui::onChange<bool>(isShown, [name](const bool&, const bool& shown) {
                   trace(name + (shown ? " was shown" : " was hidden"));
               });
    });
}

ui::Modifier measureSize(std::function<void(const std::optional<gfx::Size>&)> perform,
                         std::optional<ui::Binding<std::optional<gfx::Size>>> binding) {
    return measureGeometry<gfx::Size>([](const ui::GeometryProxy& proxy) { return proxy.size; },
                                      std::move(binding), std::move(perform));
}

namespace {
struct SizedDecoration {
    ui::AnyView content;
    std::function<ui::AnyView(gfx::Size)> make;
    bool isOverlay = true;
    ui::State<std::optional<gfx::Size>> size{std::nullopt};

    ui::AnyView body() const {
        ui::AnyView decoration = make(size.get().value_or(gfx::Size{}));
        ui::AnyView measured = content | measureSize({}, size.binding());
        return measured | (isOverlay ? ui::overlay(decoration) : ui::background(decoration));
    }
};
}  // namespace

ui::Modifier overlayWithSize(std::function<ui::AnyView(gfx::Size)> make) {
    return ui::Modifier([make = std::move(make)](ui::AnyView content) {
        return ui::AnyView(SizedDecoration{std::move(content), make, true});
    });
}

ui::Modifier backgroundWithSize(std::function<ui::AnyView(gfx::Size)> make) {
    return ui::Modifier([make = std::move(make)](ui::AnyView content) {
        return ui::AnyView(SizedDecoration{std::move(content), make, false});
    });
}

ui::Modifier frame(std::optional<gfx::Size> size) {
    if (!size) return ui::frame(std::nullopt, std::nullopt);
    return ui::frame(size->width, size->height);
}

namespace {
struct ViewActiveModifier {
    ui::AnyView content;
    std::function<void(bool)> observer;
    ui::StateObject<AppStateController> appState{[] { return AppStateController::make(); }};
    ui::State<bool> isViewVisible{false};

    ui::AnyView body() const {
        bool active = isViewVisible.get() && appState->appState() == AppState::active;
        return content | ui::onAppear([visible = isViewVisible] { visible.set(true); }) |
               ui::onDisappear([visible = isViewVisible] { visible.set(false); }) |
               ui::onChange<bool>(active,
                                  [observer = observer](const bool&, const bool& now) { observer(now); });
    }
};
}  // namespace

ui::Modifier onActiveChange(std::function<void(bool)> observer) {
    return ui::Modifier([observer = std::move(observer)](ui::AnyView content) {
        return ui::AnyView(ViewActiveModifier{std::move(content), observer});
    });
}

ui::Modifier noHapticEvent() {
    return hapticEvent(HapticEvent{});
}

}  // namespace mirevan
