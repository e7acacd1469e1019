#include <MirevanUIKit/DebugAids.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <Logger/Logger.h>
#include <UI/Modifiers.h>
#include <UI/Text.h>

#include <cstdio>
#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

ui::Modifier debugPrint(const std::string& text) {
    Logger::shared().log(LogLevelFlag::debug, LogMessage(text), LogCategoryFlag::other, "View+Debug",
                         "debugPrint(_:)", __LINE__);
    return ui::Modifier([](ui::AnyView content) { return content; });
}

ui::Modifier debugAction(const std::function<void()>& action) {
    if (action) action();
    return ui::Modifier([](ui::AnyView content) { return content; });
}

ui::Modifier debugSizeOverlay(gfx::Color color) {
    return overlayWithSize([color](gfx::Size size) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f X %.0f", size.width, size.height);
        constexpr double kFill = std::numeric_limits<double>::infinity();
        return ui::AnyView(ui::Text(text)) | ui::font(gfx::Font::system(16, gfx::FontWeight::bold)) |
               ui::foregroundColor(color) |
               ui::frame(ui::FlexibleFrame{.maxWidth = kFill, .maxHeight = kFill});
    });
}

}  // namespace mirevan
