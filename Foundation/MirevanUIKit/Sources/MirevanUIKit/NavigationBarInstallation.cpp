#include <MirevanUIKit/NavigationBarInstallation.h>

#include <UI/Animation.h>
#include <UI/Environment.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Preferences.h>
#include <UI/State.h>
#include <UI/Transaction.h>
#include <UI/Transition.h>

namespace mirevan {

namespace ui = platform::ui;
using Placement = NavigationBarConfig::ItemPlacement;

namespace {

ui::Transition barFade() {
    return ui::Transition::opacity().animation(ui::Animation::defaultAnimation());
}

struct NavigationBarModifier {
    ui::AnyView content;
    std::function<ui::AnyView()> navBar;
    ui::Environment<NavigationBarIsPresentKey> navigationBarIsPresent{};

    ui::AnyView body() const {
        ui::AnyView bar = *navigationBarIsPresent ? ui::AnyView(ui::EmptyView{}) : navBar();
        return content | ui::safeAreaInset(ui::Edge::top, bar, 0) |
               ui::environment<NavigationBarIsPresentKey>(true);
    }
};

struct ConfigurableNavigationBarModifier {
    ui::AnyView content;
    ui::Environment<NavigationBarIsPresentKey> navigationBarIsPresent{};
    ui::State<NavigationBarConfig> config{};

    ui::AnyView body() const {
        const bool outermost = !*navigationBarIsPresent;
        return ui::AnyView(NavigationBarModifier{
                   content, [config = *config] { return ui::AnyView(ConfigurableNavigationBar{config}); }}) |
               ui::onPreferenceChange<NavigationBarConfigKey>(
                   [config = config](const NavigationBarConfig& value) {
                       ui::withAnimation([&] { config.set(value); });
                   }) |
               ui::transformPreference<NavigationBarConfigKey>([outermost](NavigationBarConfig& value) {
                   if (outermost) value = NavigationBarConfigKey::defaultValue();
               });
    }
};

std::vector<ui::AnyView> place(const NavigationBarConfig& config, Placement placement) {
    if (auto view = config.view(placement)) return {ui::AnyView(NavigationBarCustomItem(*view))};
    return {};
}

}  // namespace

ui::AnyView ConfigurableNavigationBar::body() const {
    if (config.isHidden) return ui::EmptyView{};
    auto center = config.view(Placement::center);
    return ui::AnyView(NavigationBar(
               place(config, Placement::leading),
               center ? ui::AnyView(NavigationBarCustomItem(*center)) : ui::AnyView(ui::EmptyView{}),
               place(config, Placement::trailing))) |
           ui::transition(barFade());
}

ui::Modifier navigationBar(std::function<ui::AnyView()> navBar) {
    return ui::Modifier([navBar](ui::AnyView content) {
        return ui::AnyView(NavigationBarModifier{std::move(content), navBar});
    });
}

ui::Modifier detail::navigationBar(bool isHidden, NavigationBarLeading leading, ui::AnyView center,
                                   NavigationBarTrailing trailing) {
    return mirevan::navigationBar(std::function<ui::AnyView()>([isHidden, leading, center,
                                                                trailing]() -> ui::AnyView {
        if (isHidden) return ui::EmptyView{};
        return ui::AnyView(NavigationBar(leading.items, center, trailing.items)) | ui::transition(barFade());
    }));
}

ui::Modifier configurableNavigationBar() {
    return ui::Modifier([](ui::AnyView content) {
        return ui::AnyView(ConfigurableNavigationBarModifier{std::move(content)});
    });
}

ui::Modifier resetNavigationBarPresence() {
    return ui::environment<NavigationBarIsPresentKey>(false);
}

}  // namespace mirevan
