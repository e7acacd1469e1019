#include <Media/MediaAccessPrompt.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/PermissionQuestion.h>

namespace platform::media {

constexpr double kTitleHeight = 88;

std::shared_ptr<MediaAccessPrompt> MediaAccessPrompt::install(std::shared_ptr<ui::UIWindow> window,
                                                              std::string appName) {
    auto prompt =
        std::shared_ptr<MediaAccessPrompt>(new MediaAccessPrompt(std::move(window), std::move(appName)));
    // Requests may come from any thread; the question is asked on main.
    MediaAccess::setPrompt([weak = std::weak_ptr<MediaAccessPrompt>(prompt)](
                               MediaAccessKind kind, std::function<void(bool)> answer) {
        DispatchQueue::main()->async(weak, [kind, answer](MediaAccessPrompt& self) {
            self.ask({kind, answer});
        });
    });
    return prompt;
}

MediaAccessPrompt::MediaAccessPrompt(std::shared_ptr<ui::UIWindow> window, std::string appName)
    : window_(std::move(window)), appName_(std::move(appName)) {}

MediaAccessPrompt::~MediaAccessPrompt() {
    MediaAccess::setPrompt({});
    if (shown_) shown_->removeFromSuperview();
}

std::string MediaAccessPrompt::title(MediaAccessKind kind, const std::string& appName) {
    return "\u201C" + appName + "\u201D Would Like to Access " +
           (kind == MediaAccessKind::camera       ? "the Camera"
            : kind == MediaAccessKind::microphone ? "the Microphone"
                                                  : "Your Photos");
}

void MediaAccessPrompt::ask(Question question) {
    waiting_.push_back(std::move(question));
    if (!shown_) showNext();
}

void MediaAccessPrompt::showNext() {
    auto window = window_.lock();
    if (!window || waiting_.empty()) return;
    auto dim = ui::PermissionQuestion::make(
        window->bounds(), MediaAccessPrompt::title(waiting_.front().kind, appName_), kTitleHeight,
        kAccessibilityIdentifier,
        guard(weak_from_this(), [](MediaAccessPrompt& self, bool allowed) { self.answer(allowed); }));
    window->addSubview(dim);
    shown_ = std::move(dim);
}

void MediaAccessPrompt::answer(bool allowed) {
    if (!shown_ || waiting_.empty()) return;
    shown_->removeFromSuperview();
    shown_.reset();
    auto question = std::move(waiting_.front());
    waiting_.pop_front();
    question.answer(allowed);
    showNext();
}

}  // namespace platform::media
