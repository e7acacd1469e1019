#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/QZAlertHolderView.h>

#include <Core/URL.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// The older screens' alert card: a 280-point white card with an optional bold title, an optional
// text, an optional "Read more" link and a column of buttons. A tap on a button reports that button's
// own position (also when two buttons share a title), then closes the overlay.
class QZAlertView : public platform::ui::UIView, public QZAlertViewProtocol {
public:
    using OnClick = std::function<void(int index)>;

    QZAlertView(std::optional<std::string> title, std::optional<std::string> descriptionText,
                std::vector<std::string> buttonTitles, std::optional<platform::URL> readMoreURL,
                OnClick onClickBlock, bool plainLastButton);

    OnClick onClickBlock;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    const std::vector<std::shared_ptr<platform::ui::UIButton>>& buttons() const { return buttons_; }
    const std::shared_ptr<platform::ui::UIButton>& readMoreButton() const { return readMore_; }
    // The screen it was shown for; kept for the caller, not read here.
    std::shared_ptr<platform::ui::UIViewController> parentViewController;

private:
    void buildLayout(const std::optional<std::string>& title,
                     const std::optional<std::string>& descriptionText,
                     const std::optional<platform::URL>& readMoreURL, bool plainLastButton);
    void buttonTapped(std::size_t index);

    std::vector<std::string> buttonTitles_;
    std::vector<std::shared_ptr<platform::ui::UIButton>> buttons_;
    std::shared_ptr<platform::ui::UIButton> readMore_;
};

}  // namespace mirevan
