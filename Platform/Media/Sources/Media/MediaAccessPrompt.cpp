#include <Media/MediaAccessPrompt.h>

#include <Runtime/DispatchQueue.h>
#include <UI/Kit/UIControls.h>

namespace platform::media {

using gfx::Color;
using gfx::Rect;

namespace {

constexpr double kPanelWidth = 270, kTitleHeight = 88, kButtonHeight = 44;

std::shared_ptr<ui::UIButton> promptButton(const char* title, Rect frame, bool preferred) {
    auto button = std::make_shared<ui::UIButton>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::hex(0x007AFF));
    button->titleLabel()->setFont(
        gfx::Font::system(17, preferred ? gfx::FontWeight::semibold : gfx::FontWeight::regular));
    button->setAccessibilityIdentifier(std::string("media-access-prompt-") + title);
    return button;
}

}  // namespace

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
    const Rect bounds = window->bounds();
    auto dim = std::make_shared<ui::UIView>(bounds);
    dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    dim->autoresizingMask = ui::UIViewAutoresizing::flexibleWidth | ui::UIViewAutoresizing::flexibleHeight;
    dim->setAccessibilityIdentifier(kAccessibilityIdentifier);

    const double panelHeight = kTitleHeight + kButtonHeight;
    auto panel =
        std::make_shared<ui::UIView>(Rect{(bounds.size.width - kPanelWidth) / 2,
                                          (bounds.size.height - panelHeight) / 2, kPanelWidth, panelHeight});
    panel->setBackgroundColor(Color::rgb(0.95, 0.95, 0.95, 1));
    panel->layer().setCornerRadius(14);
    panel->setClipsToBounds(true);
    dim->addSubview(panel);

    auto title = std::make_shared<ui::UILabel>(Rect{16, 0, kPanelWidth - 32, kTitleHeight});
    title->setText(MediaAccessPrompt::title(waiting_.front().kind, appName_));
    title->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    title->setTextAlignment(ui::NSTextAlignment::center);
    title->setNumberOfLines(0);
    panel->addSubview(title);

    auto separator = std::make_shared<ui::UIView>(Rect{0, kTitleHeight, kPanelWidth, 0.5});
    separator->setBackgroundColor(Color::rgb(0.24, 0.24, 0.26, 0.29));
    panel->addSubview(separator);
    auto divider = std::make_shared<ui::UIView>(Rect{kPanelWidth / 2, kTitleHeight, 0.5, kButtonHeight});
    divider->setBackgroundColor(Color::rgb(0.24, 0.24, 0.26, 0.29));
    panel->addSubview(divider);

    auto dontAllow = promptButton(kDontAllowTitle, {0, kTitleHeight, kPanelWidth / 2, kButtonHeight}, false);
    auto allow =
        promptButton(kAllowTitle, {kPanelWidth / 2, kTitleHeight, kPanelWidth / 2, kButtonHeight}, true);
    const auto weak = weak_from_this();
    dontAllow->addTarget(ui::UIControlEvents::touchUpInside,
                         guard(weak, [](MediaAccessPrompt& self, ui::UIControl&) { self.answer(false); }));
    allow->addTarget(ui::UIControlEvents::touchUpInside,
                     guard(weak, [](MediaAccessPrompt& self, ui::UIControl&) { self.answer(true); }));
    panel->addSubview(dontAllow);
    panel->addSubview(allow);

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
