#include <Services/TrackingAuthorizationPrompt.h>

#include <Services/TrackingAuthorization.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/PermissionQuestion.h>

namespace platform::services {

constexpr double kTrackingTitleHeight = 110;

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
    auto dim = ui::PermissionQuestion::make(
        window->bounds(), TrackingAuthorizationPrompt::title(appName_), kTrackingTitleHeight,
        kAccessibilityIdentifier,
        guard(weak_from_this(),
              [](TrackingAuthorizationPrompt& self, bool allowed) { self.answer(allowed); }));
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
