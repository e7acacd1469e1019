#include <MirevanUIKit/ActionPopup.h>

#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Button.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using SheetVM = BottomSheetVM<std::shared_ptr<ActionContentVM>>;

const std::shared_ptr<SheetVM>& ActionPopupVM::bottomSheetVM() {
    if (bottomSheetVM_) return bottomSheetVM_;
    auto content = std::make_shared<ActionContentVM>(items, title);
    std::weak_ptr<ActionPopupVM> popup = weak_from_this();
    bottomSheetVM_ =
        SheetVM::make(BottomSheetStyle::floating, content, true, true, true, true, true, {}, [popup] {
            if (auto p = popup.lock()) p->onActionSelected(p->selectedActionIndex);
        });
    std::weak_ptr<SheetVM> sheet = bottomSheetVM_;
    content->onActionSelected = [popup, sheet](int index) {
        if (auto p = popup.lock()) p->selectedActionIndex = index;
        if (auto s = sheet.lock()) s->shouldPresent = false;
    };
    return bottomSheetVM_;
}

ui::AnyView ActionContentView::body() const {
    std::vector<ui::AnyView> rows;
    rows.push_back(ui::Text(viewModel->title) | fontStyle(FontFactory::FontType::panagram, 12, 16) |
                   foregroundColorStyle(gfx::Color::white().opacity(0.3)) |
                   ui::padding(ui::EdgeInsets{0, 0, 25, 0}));
    std::weak_ptr<ActionContentVM> weak = viewModel;
    for (std::size_t i = 0; i < viewModel->items.size(); ++i) {
        const auto& item = viewModel->items[i];
        const auto color =
            item.style == ActionItem::Style::common ? gfx::Color::white() : gfx::Color::rgb255(254, 158, 152);
        auto label = ui::Text(item.title) | fontStyle(FontFactory::FontType::panagram, 16, 20) |
                     foregroundColorStyle(color) | ui::frame(std::nullopt, 52) |
                     ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity()});
        rows.push_back(ui::AnyView(ui::Button(label,
                                              [weak, index = int(i)] {
                                                  auto vm = weak.lock();
                                                  if (vm && vm->onActionSelected) vm->onActionSelected(index);
                                              })) |
                       ui::padding(ui::EdgeInsets{4, 0, 4, 0}) | ui::id(ui::ViewId(int(i))));
    }
    return ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 0, std::move(rows))) |
           ui::padding(ui::EdgeInsets{0, 15, 0, 15});
}

ui::Modifier actionPopup(const std::shared_ptr<ActionPopupVM>& popup) {
    std::shared_ptr<SheetVM> sheet = popup ? popup->bottomSheetVM() : nullptr;
    return bottomSheet<std::shared_ptr<ActionContentVM>>(
        sheet, [](const std::shared_ptr<ActionContentVM>& vm) { return ui::AnyView(ActionContentView{vm}); },
        [](const std::shared_ptr<ActionContentVM>&) { return ui::AnyView(Blur{}); });
}

}  // namespace mirevan
