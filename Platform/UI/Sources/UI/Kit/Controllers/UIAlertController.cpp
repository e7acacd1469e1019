#include <UI/Kit/Controllers/UIAlertController.h>

#include <UI/Kit/UIControls.h>

#include <Runtime/Guard.h>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

constexpr double kAlertCardWidth = 270;
constexpr double kAlertPadding = 20;
constexpr double kAlertRowHeight = 44;

// The dimmed screen and its card: the texts on top, the rows under them.
class AlertScreenView final : public UIView {
public:
    AlertScreenView() : card(std::make_shared<UIView>()) {
        setBackgroundColor(gfx::Color::black().opacity(0.4));
        card->setBackgroundColor(gfx::Color::white());
        card->layer().setCornerRadius(14);
        card->layer().setMasksToBounds(true);
        addSubview(card);
    }

    void layoutSubviews() override {
        UIView::layoutSubviews();
        const double textWidth = kAlertCardWidth - 2 * kAlertPadding;
        double y = kAlertPadding;
        for (auto* label : {title.get(), message.get()}) {
            if (!label) continue;
            double h = label->sizeThatFits({textWidth, 10000}).height;
            label->setFrame({kAlertPadding, y, textWidth, h});
            y += h + 4;
        }
        y += kAlertPadding - 4;
        for (auto& row : rows) {
            row->setFrame({0, y, kAlertCardWidth, kAlertRowHeight});
            y += kAlertRowHeight;
        }
        gfx::Rect b = bounds();
        card->setFrame({b.midX() - kAlertCardWidth / 2, b.midY() - y / 2, kAlertCardWidth, y});
    }

    std::shared_ptr<UIView> card;
    std::shared_ptr<UILabel> title, message;
    std::vector<std::shared_ptr<UIButton>> rows;
};

std::shared_ptr<UILabel> alertLabel(const std::string& text, gfx::Font font) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignment::center);
    label->setTextColor(gfx::Color::black());
    return label;
}

}  // namespace

UIAlertController::UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                                     Style preferredStyle)
    : title_(std::move(title)), message_(std::move(message)), style_(preferredStyle) {
    title = title_.value_or("");
    modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
}

void UIAlertController::addAction(std::shared_ptr<UIAlertAction> action) {
    actions_.push_back(std::move(action));
    if (isViewLoaded()) addRow(actions_.size() - 1);
}

void UIAlertController::loadView() {
    auto screen = std::make_shared<AlertScreenView>();
    if (title_) {
        screen->title = alertLabel(*title_, gfx::Font::system(17, gfx::FontWeight::semibold));
        screen->card->addSubview(screen->title);
    }
    if (message_) {
        screen->message = alertLabel(*message_, gfx::Font::system(13));
        screen->card->addSubview(screen->message);
    }
    setView(screen);
    for (std::size_t i = 0; i < actions_.size(); ++i) addRow(i);
}

void UIAlertController::addRow(std::size_t index) {
    auto& screen = static_cast<AlertScreenView&>(*view());
    const auto& action = actions_[index];
    auto row = std::make_shared<UIButton>();
    row->setTitle(action->title());
    const bool destructive = action->style() == UIAlertAction::Style::destructive;
    row->setTitleColor(destructive ? gfx::Color::red() : gfx::Color::rgb(0, 0.478, 1));
    row->titleLabel()->setFont(gfx::Font::system(17, action->style() == UIAlertAction::Style::cancel
                                                         ? gfx::FontWeight::semibold
                                                         : gfx::FontWeight::regular));
    row->setAccessibilityIdentifier("alert.action." + std::to_string(index));
    row->addTarget(UIControlEvents::touchUpInside,
                   guard(weak_from_this(), [action](UIViewController& self, UIControl&) {
                       static_cast<UIAlertController&>(self).choose(action);
                   }));
    screen.card->addSubview(row);
    screen.rows.push_back(std::move(row));
    screen.setNeedsLayout();
}

void UIAlertController::choose(const std::shared_ptr<UIAlertAction>& action) {
    // One choice per alert: a second tap while it fades out runs nothing.
    if (std::exchange(chosen_, true)) return;
    auto run = [action] {
        if (action && action->handler()) action->handler()(*action);
    };
    if (presentingViewController())
        dismiss(true, run);
    else
        run();
}

}  // namespace platform::ui
