#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>
#include <Mirevan/Utilities/DesignSystem/StyledLabel.h>

#include <functional>
#include <memory>

namespace mirevan::DesignSystem::Components {

// The base of the full-screen informational popups: a card (`contentView`) centred over a dimmed
// background that rises into place on the first appearance, and an optional action for taps
// outside the card. Subclasses fill the card and extend the two states for their own views.
class InfoPopupVC : public BaseViewController {
public:
    InfoPopupVC();

    bool isBackgroundDimmed = true;
    std::function<void()> onTapOutside;
    bool isFirstAppear = true;
    virtual double showAnimationDuration() const { return 0.5; }
    const std::shared_ptr<platform::ui::UIView>& contentView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The card 35 points down over a clear background.
    virtual void applyHiddenState();
    // The card in place; presented, the background dims (unless told not to).
    virtual void applyShownState();
    virtual void setupContentView();

    // The labels subclasses use: white, centred; the rounded face at 20 points, the text face at 16.
    static std::shared_ptr<StyledUILabel> makeTitleLabel();
    static std::shared_ptr<StyledUILabel> makeSubtitleLabel();

private:
    std::shared_ptr<platform::ui::UIView> contentView_;
};

}  // namespace mirevan::DesignSystem::Components
