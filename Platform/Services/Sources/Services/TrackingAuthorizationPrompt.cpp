#include <Services/TrackingAuthorizationPrompt.h>

#include <Services/TrackingAuthorization.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/UIControls.h>

namespace platform::services {

using gfx::Color;
using gfx::Rect;

namespace {

constexpr double kTrackingPanelWidth = 270, kTrackingTitleHeight = 110, kTrackingButtonHeight = 44;

std::shared_ptr<ui::UIButton> trackingPromptButton(const char* title, Rect frame, bool preferred) {
    auto button = std::make_shared<ui::UIButton>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::hex(0x007AFF));
    button->titleLabel()->setFont(
        gfx::Font::system(17, preferred ? gfx::FontWeight::semibold : gfx::FontWeight::regular));
    button->setAccessibilityIdentifier(std::string(TrackingAuthorizationPrompt::kAccessibilityIdentifier) +
                                       "-" + title);
    return button;
}

}  // namespace

std::shared_ptr<TrackingAuthorizationPrompt> TrackingAuthorizationPrompt::install(
    TrackingAuthorization& authorization, std::shared_ptr<ui::UIWindow> window, std::string appName) {
    auto prompt = std::shared_ptr<TrackingAuthorizationPrompt>(
        new TrackingAuthorizationPrompt(authorization, std::move(window), std::move(appName)));
    // Requests may come from any thread; the question is asked on main. An answer owed by a prompt
    // that is gone is a refusal.
    authorization.setPrompt(
        [weak = std::weak_ptr<TrackingAuthorizationPrompt>(prompt)](std::function<void(bool)> answer) {
            DispatchQueue::main()->async([weak, answer = std::move(answer)] {
                if (auto self = weak.lock()) {
                    self->ask(answer);
                } else {
                    answer(false);
                }
            });
        });
    return prompt;
}

TrackingAuthorizationPrompt::TrackingAuthorizationPrompt(TrackingAuthorization& authorization,
                                                         std::shared_ptr<ui::UIWindow> window,
                                                         std::string appName)
    : authorization_(authorization), window_(std::move(window)), appName_(std::move(appName)) {}

TrackingAuthorizationPrompt::~TrackingAuthorizationPrompt() {
    authorization_.setPrompt({});
    if (shown_) shown_->removeFromSuperview();
    if (pending_) pending_(false);
}

std::string TrackingAuthorizationPrompt::title(const std::string& appName) {
    return "Allow \u201C" + appName +
           "\u201D to track your activity across other companies\u2019 apps and websites?";
}

void TrackingAuthorizationPrompt::ask(std::function<void(bool)> answer) {
    auto window = window_.lock();
    // One question at a time: the platform asks once, so a second request while one shows waits
    // for the same answer.
    if (pending_) {
        pending_ = [first = std::move(pending_), second = std::move(answer)](bool allowed) {
            first(allowed);
            second(allowed);
        };
        return;
    }
    if (!window) {
        answer(false);
        return;
    }
    pending_ = std::move(answer);
    const Rect bounds = window->bounds();
    auto dim = std::make_shared<ui::UIView>(bounds);
    dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    dim->autoresizingMask = ui::UIViewAutoresizing::flexibleWidth | ui::UIViewAutoresizing::flexibleHeight;
    dim->setAccessibilityIdentifier(kAccessibilityIdentifier);

    const double panelHeight = kTrackingTitleHeight + kTrackingButtonHeight;
    auto panel = std::make_shared<ui::UIView>(Rect{(bounds.size.width - kTrackingPanelWidth) / 2,
                                                   (bounds.size.height - panelHeight) / 2,
                                                   kTrackingPanelWidth, panelHeight});
    panel->setBackgroundColor(Color::rgb(0.95, 0.95, 0.95, 1));
    panel->layer().setCornerRadius(14);
    panel->setClipsToBounds(true);
    dim->addSubview(panel);

    auto title = std::make_shared<ui::UILabel>(Rect{16, 0, kTrackingPanelWidth - 32, kTrackingTitleHeight});
    title->setText(TrackingAuthorizationPrompt::title(appName_));
    title->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    title->setTextAlignment(ui::NSTextAlignment::center);
    title->setNumberOfLines(0);
    panel->addSubview(title);

    auto separator = std::make_shared<ui::UIView>(Rect{0, kTrackingTitleHeight, kTrackingPanelWidth, 0.5});
    separator->setBackgroundColor(Color::rgb(0.24, 0.24, 0.26, 0.29));
    panel->addSubview(separator);
    auto divider = std::make_shared<ui::UIView>(
        Rect{kTrackingPanelWidth / 2, kTrackingTitleHeight, 0.5, kTrackingButtonHeight});
    divider->setBackgroundColor(Color::rgb(0.24, 0.24, 0.26, 0.29));
    panel->addSubview(divider);

    auto dontAllow = trackingPromptButton(
        kDontAllowTitle, {0, kTrackingTitleHeight, kTrackingPanelWidth / 2, kTrackingButtonHeight}, false);
    auto allow = trackingPromptButton(
        kAllowTitle,
        {kTrackingPanelWidth / 2, kTrackingTitleHeight, kTrackingPanelWidth / 2, kTrackingButtonHeight},
        true);
    const auto weak = weak_from_this();
    dontAllow->addTarget(
        ui::UIControlEvents::touchUpInside,
        guard(weak, [](TrackingAuthorizationPrompt& self, ui::UIControl&) { self.answer(false); }));
    allow->addTarget(
        ui::UIControlEvents::touchUpInside,
        guard(weak, [](TrackingAuthorizationPrompt& self, ui::UIControl&) { self.answer(true); }));
    panel->addSubview(dontAllow);
    panel->addSubview(allow);

    window->addSubview(dim);
    shown_ = std::move(dim);
}

void TrackingAuthorizationPrompt::answer(bool allowed) {
    if (!shown_ || !pending_) return;
    shown_->removeFromSuperview();
    shown_.reset();
    std::exchange(pending_, {})(allowed);
}

}  // namespace platform::services
