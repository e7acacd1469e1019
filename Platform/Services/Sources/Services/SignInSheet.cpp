#include <Services/SignInSheet.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/UIWindow.h>

#include <deque>

namespace platform::services {

namespace {

std::deque<std::optional<std::string>>& presetSheetAnswers() {
    static std::deque<std::optional<std::string>> answers;
    return answers;
}

std::weak_ptr<SignInSheet>& shownSheet() {
    static std::weak_ptr<SignInSheet> sheet;
    return sheet;
}

constexpr double kCardHeight = 212;
constexpr double kCardMargin = 12;

}  // namespace

SignInSheet::SignInSheet(std::string title, Answer answer) : answer_(std::move(answer)) {
    setAccessibilityIdentifier("sign_in_sheet");
    setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.4));
    card_->setBackgroundColor(gfx::Color::rgb(0.97, 0.97, 0.98));
    card_->layer().setCornerRadius(14);
    title_->setText(std::move(title));
    title_->setFont(gfx::Font::system(17, gfx::FontWeight::bold));
    title_->setTextAlignment(ui::NSTextAlignment::center);
    email_->placeholder = "Email";
    email_->setFont(gfx::Font::system(16));
    email_->setBackgroundColor(gfx::Color::rgb(1, 1, 1));
    email_->layer().setCornerRadius(8);
    email_->textContainerInset = {0, 10, 0, 10};
    email_->setAccessibilityIdentifier("sign_in_sheet_email");
    continue_->setTitle("Continue");
    continue_->setTitleColor(gfx::Color::rgb(1, 1, 1));
    continue_->setBackgroundColor(gfx::Color::rgb(0.1, 0.1, 0.12));
    continue_->layer().setCornerRadius(10);
    continue_->setAccessibilityIdentifier("sign_in_sheet_continue");
    cancel_->setTitle("Cancel");
    cancel_->setTitleColor(gfx::Color::rgb(0.2, 0.4, 0.9));
    cancel_->setAccessibilityIdentifier("sign_in_sheet_cancel");
    card_->addSubview(title_);
    card_->addSubview(email_);
    card_->addSubview(continue_);
    card_->addSubview(cancel_);
    addSubview(card_);
}

void SignInSheet::layoutSubviews() {
    ui::UIView::layoutSubviews();
    const gfx::Rect b = bounds();
    const double width = b.width() - 2 * kCardMargin;
    card_->setFrame(
        {kCardMargin, b.height() - kCardHeight - kCardMargin - safeAreaInsets().bottom, width, kCardHeight});
    title_->setFrame({16, 16, width - 32, 24});
    email_->setFrame({16, 56, width - 32, 44});
    continue_->setFrame({16, 112, width - 32, 44});
    cancel_->setFrame({16, 164, width - 32, 32});
}

void SignInSheet::finish(std::optional<std::string> email) {
    auto answer = std::move(answer_);
    answer_ = nullptr;
    removeFromSuperview();
    if (answer) answer(std::move(email));
}

void SignInSheet::ask(std::string title, ui::UIView* host, Answer answer) {
    auto& presets = presetSheetAnswers();
    if (!presets.empty()) {
        auto email = presets.front();
        presets.pop_front();
        DispatchQueue::main()->async([answer = std::move(answer), email] { answer(email); });
        return;
    }
    if (!host) host = ui::UIWindow::keyWindow();
    if (!host) {
        DispatchQueue::main()->async([answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    auto sheet = std::make_shared<SignInSheet>(std::move(title), std::move(answer));
    const std::weak_ptr<SignInSheet> weak = sheet;
    // The buttons are the sheet's own subviews: they hold it weakly.
    sheet->continue_->addTarget(ui::UIControlEvents::touchUpInside,
                                guard(weak, [](SignInSheet& self, ui::UIControl&) {
                                    if (!self.email_->text().empty()) self.finish(self.email_->text());
                                }));
    sheet->cancel_->addTarget(
        ui::UIControlEvents::touchUpInside,
        guard(weak, [](SignInSheet& self, ui::UIControl&) { self.finish(std::nullopt); }));
    sheet->setFrame(host->bounds());
    sheet->autoresizingMask = ui::UIViewAutoresizing::flexibleWidth | ui::UIViewAutoresizing::flexibleHeight;
    host->addSubview(sheet);
    shownSheet() = sheet;
}

void SignInSheet::preset(std::optional<std::string> email) {
    presetSheetAnswers().push_back(std::move(email));
}

void SignInSheet::clearPresets() {
    presetSheetAnswers().clear();
}

std::shared_ptr<SignInSheet> SignInSheet::shown() {
    auto sheet = shownSheet().lock();
    return sheet && sheet->superview() ? sheet : nullptr;
}

}  // namespace platform::services
