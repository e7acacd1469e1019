#include <Mirevan/GeneralEntities/Flows/PlaceholderFlows.h>

#include <Mirevan/Services/Application/Localized.h>

#include <UI/Kit/Controllers/UIHostingController.h>
#include <UI/UI.h>

namespace mirevan {

using namespace platform::ui;

AnyView placeholderScreen(const std::string& titleKey, const std::string& messageKey,
                          const std::string& buttonKey, std::function<void()> action) {
    std::vector<AnyView> rows;
    rows.push_back(Text(localized(titleKey)) | foregroundColor(platform::gfx::Color::white()) |
                   accessibilityIdentifier("placeholder.title"));
    if (!messageKey.empty())
        rows.push_back(Text(localized(messageKey)) | foregroundColor(platform::gfx::Color::white()) |
                       multilineTextAlignment(platform::gfx::TextAlignment::center));
    if (!buttonKey.empty() && action)
        rows.push_back(Button(localized(buttonKey), std::move(action)) |
                       accessibilityIdentifier("placeholder.button"));
    return VStack(HorizontalAlignment::center, 12, std::move(rows)) | padding(24);
}

std::shared_ptr<UIViewController> placeholderScreenController(const std::string& titleKey) {
    return std::make_shared<UIHostingController>(placeholderScreen(titleKey));
}

}  // namespace mirevan
