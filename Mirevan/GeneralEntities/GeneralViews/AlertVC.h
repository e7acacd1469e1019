#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/InfoPopupVC.h>
#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIControls.h>

#include <memory>

namespace mirevan::DesignSystem::Components {

// The design system's modal alert in the look of the info popups: a card filled with a pink-to-violet
// gradient holding an image, a title and a subtitle in a column. The image has an entrance of its
// own: it rises 25 points and grows from 80 % while the card rises. The presenter sets the image and
// the texts on the views.
class AlertVC : public InfoPopupVC {
public:
    const std::shared_ptr<GradientView>& contentGradientView();
    const std::shared_ptr<platform::ui::UIStackView>& contentStackView();
    const std::shared_ptr<platform::ui::UIImageView>& imageView();
    const std::shared_ptr<StyledUILabel>& titleLabel();
    const std::shared_ptr<StyledUILabel>& subtitleLabel();

    void viewDidLoad() override;
    void applyHiddenState() override;
    void applyShownState() override;

private:
    std::shared_ptr<GradientView> contentGradientView_;
    std::shared_ptr<platform::ui::UIStackView> contentStackView_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
    std::shared_ptr<StyledUILabel> titleLabel_;
    std::shared_ptr<StyledUILabel> subtitleLabel_;
};

}  // namespace mirevan::DesignSystem::Components
