#pragma once

#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>

namespace mirevan::Chat {

// The small white button with the send arrow that widgets and the picture details send with. Disabled
// it fades only its icon; pressed, the background dims to 80 % white. Main thread.
class SendContentButton : public platform::ui::UIButton {
public:
    SendContentButton();

    // Large: 44 points square with 19-point corners; otherwise 34 with 14. Rounded, not round.
    static std::shared_ptr<SendContentButton> make(bool isLarge, bool hasShadow, std::function<void()> onTap);

    const std::shared_ptr<platform::ui::UIImageView>& customImageView() const { return customImageView_; }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;

private:
    std::shared_ptr<platform::ui::UIImageView> customImageView_;
};

}  // namespace mirevan::Chat
