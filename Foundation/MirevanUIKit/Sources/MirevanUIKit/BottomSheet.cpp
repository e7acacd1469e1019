#include <MirevanUIKit/BottomSheet.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/CloseButton.h>
#include <MirevanUIKit/DraggablePopup.h>
#include <MirevanUIKit/LayoutType.h>
#include <MirevanUIKit/ModalContainers.h>
#include <MirevanUIKit/Shapes.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Animation.h>
#include <UI/Environment.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/StateObject.h>
#include <UI/Transition.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;

void AnyBottomSheetVM::installClosing(const std::weak_ptr<AnyBottomSheetVM>& weak, bool onButtonTap,
                                      bool onTapOutsideFlag, bool byDrag) {
    auto close = [weak] {
        if (auto model = weak.lock()) model->shouldPresent = false;
    };
    if (onButtonTap) onCloseButtonTap = close;
    if (onTapOutsideFlag) onTapOutside = close;
    if (byDrag)
        closeByDrag = [close] {
            close();
            return true;
        };
}

namespace {

struct BottomSheetWrapperView {
    ui::ObservedObject<AnyBottomSheetVM> viewModel;
    ui::AnyView sheetContent;
    ui::AnyView contentBackground;

    ui::AnyView body() const {
        const auto model = viewModel.get();
        const bool shouldPresent = model->shouldPresent.value();
        std::weak_ptr<AnyBottomSheetVM> weak = model;
        ui::AnyView layer = ui::EmptyView{};
        if (shouldPresent)
            layer = ui::AnyView(ModalBackground{[weak] {
                                                    auto m = weak.lock();
                                                    if (m && m->onTapOutside) m->onTapOutside();
                                                },
                                                model->dimmedBackground}) |
                    ui::transition(ui::Transition::opacity().animation(ui::Animation::easeOut()));
        auto didChange = [weak](bool presented) {
            auto m = weak.lock();
            if (!m) return;
            const auto& callback = presented ? m->onPresented : m->onDismissed;
            if (callback) callback();
        };
        std::function<void()> closeButton;
        if (model->onCloseButtonTap)
            closeButton = [weak] {
                if (auto m = weak.lock(); m && m->onCloseButtonTap) m->onCloseButtonTap();
            };
        auto wrapper =
            ui::AnyView(ui::ZStack{layer}) |
            ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                        .maxHeight = std::numeric_limits<double>::infinity()}) |
            draggablePopup(shouldPresent, DraggablePopupViewModifierPosition::bottom, model->closeByDrag, {},
                           didChange,
                           sheetContent | bottomSheetContent(model->style, contentBackground, closeButton));
        // A solid sheet stays docked under the keyboard; a floating card keeps above it.
        if (model->style == BottomSheetStyle::solid)
            wrapper = wrapper | ui::ignoresSafeArea(ui::SafeAreaRegions::keyboard, ui::Edge::bottom);
        return wrapper | windowPresentationHaptics();
    }
};

}  // namespace

ui::Modifier detail::bottomSheet(std::shared_ptr<AnyBottomSheetVM> model, ui::AnyView content,
                                 ui::AnyView background) {
    return ui::Modifier([=](ui::AnyView view) {
        ui::AnyView overlay = ui::EmptyView{};
        if (model) overlay = BottomSheetWrapperView{model, content, background};
        return std::move(view) | ui::overlay(overlay);
    });
}

namespace {

struct BottomSheetContentModifier {
    ui::AnyView content;
    BottomSheetStyle style;
    ui::AnyView contentBackground;
    std::function<void()> onCloseButtonTap;
    ui::Environment<LayoutTypeKey> layoutType{};

    ui::AnyView body() const {
        const bool solid = style == BottomSheetStyle::solid;
        const ui::EdgeInsets insets = solid ? ui::EdgeInsets{30, 0, 0, 0} : ui::EdgeInsets{24, 15, 15, 15};
        // A floating card sits lower on tall screens.
        const double cardBottom = *layoutType == LayoutType::regular ? 5 : 15;
        ui::AnyView shaped =
            solid ? contentBackground |
                        cornerRadiusStyle(UIRectCorner::topLeft() | UIRectCorner::topRight(), false) |
                        ui::ignoresSafeArea(ui::SafeAreaRegions::all, ui::Edge::bottom)
                  : contentBackground | cornerRadiusStyle(UIRectCorner::allCorners(), false) |
                        ui::padding(ui::EdgeInsets{0, 15, cardBottom, 15});
        ui::AnyView button = ui::EmptyView{};
        if (onCloseButtonTap)
            button = ui::AnyView(CloseButton(onCloseButtonTap)) | ui::offset(solid ? -15 : -30, 15);
        return ui::AnyView(ui::Group{content}) | ui::padding(insets) |
               ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity()}) |
               ui::background(shaped) | ui::overlay(button, ui::Alignment::topTrailing());
    }
};

}  // namespace

ui::Modifier bottomSheetContent(BottomSheetStyle style, ui::AnyView background,
                                std::function<void()> onCloseButtonTap) {
    return ui::Modifier([=](ui::AnyView content) {
        return ui::AnyView(
            BottomSheetContentModifier{std::move(content), style, background, onCloseButtonTap});
    });
}

}  // namespace mirevan
