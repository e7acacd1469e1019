#pragma once

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIControls.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {
class BlurredCloseButton;
}

namespace mirevan::Chat {

// The sheet of further reactions to a bot message: a question with the bot's name, a close button
// and one 50-point row per reaction the message allows. The rows never scroll.
class MessageReactionPickerViewController final : public platform::ui::UIViewController {
public:
    enum class Reaction { love, funny, meaningless, offensive };
    struct PickerCellModel {
        std::string title;
        std::optional<platform::ui::UIImage> image;
    };
    static constexpr double kRowHeight = 50;

    MessageReactionPickerViewController(std::string botName, std::vector<Reaction> reactionList);
    void viewDidLoad() override;

    std::function<void()> closeAction;
    std::function<void(Reaction)> pickAction;

    static PickerCellModel cellModel(Reaction reaction);
    // The reaction's QZMessageActions bit.
    static std::int64_t bit(Reaction reaction);
    // love, funny, meaningless and offensive, in this order, as far as `actions` holds their bits.
    static std::vector<Reaction> reactions(std::int64_t actions);

    const std::vector<Reaction>& reactionList() const { return reactionList_; }
    platform::ui::UILabel& titleLabel() const { return *titleLabel_; }
    BlurredCloseButton& closeButton() const { return *closeButton_; }
    const std::vector<std::shared_ptr<platform::ui::UIButton>>& rows() const { return rows_; }
    platform::ui::UIView& itemsTable() const { return *itemsTable_; }

private:
    std::string botName_;
    std::vector<Reaction> reactionList_;
    std::shared_ptr<BlurredCloseButton> closeButton_;
    std::shared_ptr<platform::ui::UILabel> titleLabel_;
    std::shared_ptr<platform::ui::UIStackView> itemsTable_;
    std::vector<std::shared_ptr<platform::ui::UIButton>> rows_;
};

}  // namespace mirevan::Chat
