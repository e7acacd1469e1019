#include <MirevanUIKit/StoriesProgressView.h>

#include <UI/GeometryReader.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

PublishedStoryProgress::PublishedStoryProgress(platform::AnyPublisher<double, platform::Never> publisher) {
    publisher | platform::assign(progress);
}

double StoriesProgressView::fill(int index) const {
    if (index < currentItem) return 1;
    if (index == currentItem) return currentProgress->progressValue();
    return 0;
}

ui::AnyView StoriesProgressView::body() const {
    auto bar = [](double fill) -> ui::AnyView {
        auto shape = ui::RoundedRectangle(19, gfx::RoundedCornerStyle::continuous);
        double width = std::clamp(fill, 0.0, 1.0);
        return ui::ZStack(ui::Alignment::leading(),
                          {shape.fill(gfx::Color::white().opacity(0.2)),
                           ui::GeometryReader([shape, width](const ui::GeometryProxy& proxy) -> ui::AnyView {
                               return shape.fill(gfx::Color::white()) |
                                      ui::frame(width * proxy.size.width, std::nullopt);
                           })}) |
               ui::frame(std::nullopt, kBarHeight);
    };
    std::vector<ui::AnyView> bars;
    for (int i = 0; i < itemsCount; ++i) bars.push_back(bar(fill(i)) | ui::id(i));
    return ui::HStack(ui::VerticalAlignment::center, kSpacing, std::move(bars));
}

}  // namespace mirevan
