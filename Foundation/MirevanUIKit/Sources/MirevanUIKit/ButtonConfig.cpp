#include <MirevanUIKit/ButtonConfig.h>

namespace mirevan {

namespace ui = platform::ui;

ui::Modifier buttonConfig(ButtonConfig config) {
    return ui::environment<ButtonConfigKey>(config);
}

ui::Modifier isLoading(bool loading) {
    return ui::Modifier([loading](ui::AnyView content) {
        return content | ui::environment<IsLoadingKey>(loading) | ui::disabled(loading);
    });
}

ui::Modifier customButtonStyle(std::shared_ptr<const ui::ButtonStyle> style) {
    return ui::buttonStyle(std::move(style));
}

ui::Modifier customPrimitiveButtonStyle(std::shared_ptr<const ui::PrimitiveButtonStyle> style) {
    return ui::primitiveButtonStyle(std::move(style));
}

ui::Modifier concat(ui::Modifier first, ui::Modifier then) {
    return ui::Modifier([first = std::move(first), then = std::move(then)](ui::AnyView content) {
        return then(first(std::move(content)));
    });
}

}  // namespace mirevan
