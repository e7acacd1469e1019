#include <MirevanUIKit/ActionButtons.h>

#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/ButtonConfig.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/Shapes.h>

#include <UI/Button.h>
#include <UI/Environment.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/Transaction.h>

#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

struct AsyncActionButtonView {
    ui::State<bool> isLoading{false};
    std::function<platform::Task<void>()> action;
    bool showLoader = false;
    std::function<ui::AnyView()> label;

    static platform::Task<void> run(ui::State<bool> loading, bool showLoader,
                                    std::function<platform::Task<void>()> action) {
        if (!showLoader) {
            co_await action();
            co_return;
        }
        loading.set(true);
        co_await action();
        co_await platform::switchTo(platform::DispatchQueue::main());
        loading.set(false);
    }

    ui::AnyView body() const {
        return ui::Button(label(),
                          [loading = isLoading, showLoader = showLoader, action = action] {
                              run(loading, showLoader, action).detach(platform::DispatchQueue::main());
                          }) |
               mirevan::isLoading(isLoading.get());
    }
};

}  // namespace

ui::AnyView AsyncActionButton(bool showLoader, std::function<platform::Task<void>()> action,
                              std::function<ui::AnyView()> label) {
    return AsyncActionButtonView{ui::State<bool>{false}, std::move(action), showLoader, std::move(label)};
}

OptionButton::OptionButton(ui::Binding<bool> isSelected, std::function<ui::AnyView()> content)
    : OptionButton(
          std::move(isSelected),
          [](const gfx::Rect& r) { return gfx::Path::capsule(r, gfx::RoundedCornerStyle::continuous); },
          std::move(content)) {}

OptionButton::OptionButton(ui::Binding<bool> isSelected, ShapeFunction shape,
                           std::function<ui::AnyView()> content)
    : isSelected(std::move(isSelected)), content(content()), shape(std::move(shape)) {}

namespace {
struct OptionButtonBody {
    ui::Binding<bool> isSelected;
    ui::AnyView content;
    OptionButton::ShapeFunction shape;
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};

    ui::AnyView body() const {
        bool selected = isSelected.get();
        ui::AnyView light;
        if (selected) light = ui::Color(gfx::Color::white().opacity(0.02));
        ui::AnyView surface = ui::ZStack(ui::Alignment::center(), {Blur{BlurStyle::defaultStyle()}, light}) |
                              ui::mask(ui::CustomShape(shape).fill(gfx::Color::black())) |
                              glowBorder(shape, selected, gfx::Color::white(), ui::Transition::opacity());
        return ui::Button(content,
                          [isSelected = isSelected, play = playHaptic.get()] {
                              ui::withAnimation([&] { isSelected.set(!isSelected.get()); });
                              play(HapticEvent::selection());
                          }) |
               ui::background(surface) | ui::buttonStyle(ui::PlainButtonStyle{});
    }
};
}  // namespace

ui::AnyView OptionButton::body() const {
    return OptionButtonBody{isSelected, content, shape};
}

}  // namespace mirevan
