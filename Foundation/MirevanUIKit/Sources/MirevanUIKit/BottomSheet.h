#pragma once

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>

namespace mirevan {

// Docked to the bottom edge at full width, or a card inset from the sides and the bottom.
enum class BottomSheetStyle { solid, floating };

// What the sheet's wrapper reads of any bottom sheet model.
class AnyBottomSheetVM : public platform::ObservableObject {
public:
    AnyBottomSheetVM(BottomSheetStyle style, bool shouldPresent, bool dimmedBackground,
                     std::function<void()> onPresented, std::function<void()> onDismissed)
        : style(style),
          dimmedBackground(dimmedBackground),
          onPresented(std::move(onPresented)),
          onDismissed(std::move(onDismissed)) {
        this->shouldPresent.set(shouldPresent);
    }

    const BottomSheetStyle style;
    const bool dimmedBackground;
    std::function<void()> onCloseButtonTap;  // none: no close button
    std::function<void()> onTapOutside;
    std::function<bool()> closeByDrag;  // none: the sheet does not follow drags
    std::function<void()> onPresented;
    std::function<void()> onDismissed;
    platform::Published<bool> shouldPresent{this, true};

    void present() { shouldPresent = true; }
    void dismiss() { shouldPresent = false; }

protected:
    // Installs the closing actions asked for; each holds the model weakly and does nothing once it
    // is gone (the drag action still answers true, so the sheet does not spring back).
    void installClosing(const std::weak_ptr<AnyBottomSheetVM>& weak, bool onButtonTap, bool onTapOutsideFlag,
                        bool byDrag);
};

// A panel that slides up from the bottom over a tap-catching background, carrying a feature's content
// built from its view model. The feature keeps it in an optional until the sheet has gone.
template <class ContentVM>
class BottomSheetVM final : public AnyBottomSheetVM,
                            public std::enable_shared_from_this<BottomSheetVM<ContentVM>> {
public:
    BottomSheetVM(BottomSheetStyle style, ContentVM contentVM, bool shouldPresent, bool dimmedBackground,
                  std::function<void()> onPresented = {}, std::function<void()> onDismissed = {})
        : AnyBottomSheetVM(style, shouldPresent, dimmedBackground, std::move(onPresented),
                           std::move(onDismissed)),
          contentVM(std::move(contentVM)) {}

    // The model with the closing actions of the three flags installed.
    static std::shared_ptr<BottomSheetVM> make(BottomSheetStyle style, ContentVM contentVM,
                                               bool shouldPresent, bool dimmedBackground,
                                               bool closeOnButtonTap, bool closeOnTapOutside,
                                               bool closeByDrag, std::function<void()> onPresented = {},
                                               std::function<void()> onDismissed = {}) {
        auto model =
            std::make_shared<BottomSheetVM>(style, std::move(contentVM), shouldPresent, dimmedBackground,
                                            std::move(onPresented), std::move(onDismissed));
        model->installClosing(std::static_pointer_cast<AnyBottomSheetVM>(model), closeOnButtonTap,
                              closeOnTapOutside, closeByDrag);
        return model;
    }

    const ContentVM contentVM;
};

namespace detail {
platform::ui::Modifier bottomSheet(std::shared_ptr<AnyBottomSheetVM> model, platform::ui::AnyView content,
                                   platform::ui::AnyView background);
}

// Overlays the view with the sheet while the model is present.
template <class ContentVM>
platform::ui::Modifier bottomSheet(const std::shared_ptr<BottomSheetVM<ContentVM>>& model,
                                   const std::function<platform::ui::AnyView(const ContentVM&)>& content,
                                   const std::function<platform::ui::AnyView(const ContentVM&)>& background) {
    if (!model) return detail::bottomSheet(nullptr, {}, {});
    return detail::bottomSheet(model, content(model->contentVM), background(model->contentVM));
}

// Gives sheet content its insets, its background shaped by style and the close button.
platform::ui::Modifier bottomSheetContent(BottomSheetStyle style, platform::ui::AnyView background,
                                          std::function<void()> onCloseButtonTap);

}  // namespace mirevan
