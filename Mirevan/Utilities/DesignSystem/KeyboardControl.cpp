#include <Mirevan/Utilities/DesignSystem/KeyboardControl.h>

#include <UI/KeyboardNotifications.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIWindow.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// How far below the keyboard's top a released drag may end and still keep the keyboard.
constexpr double kKeyboardStayMargin = 44;

bool keyboardRectIsNull(gfx::Rect r) {
    return !std::isfinite(r.minX()) || !std::isfinite(r.minY());
}

template <class T>
T keyboardUserInfo(const platform::Notification& n, const char* key, T fallback) {
    auto it = n.userInfo.find(key);
    if (it == n.userInfo.end()) return fallback;
    if (auto* value = std::any_cast<T>(&it->second)) return *value;
    return fallback;
}

ui::UIViewAnimationOptions keyboardCurveOptions(int curve) {
    // The named curves pass through; the keyboard's own curve is closest to an ease-out.
    auto named = curve >= 0 && curve <= 3 ? static_cast<ui::UIViewAnimationOptions>(unsigned(curve) << 16)
                                          : ui::UIViewAnimationOptions::curveEaseOut;
    return named | ui::UIViewAnimationOptions::beginFromCurrentState;
}

}  // namespace

KeyboardControl::KeyboardControl(ui::UIView& view)
    : view_(view), self_(std::make_shared<KeyboardControl*>(this)) {}

KeyboardControl::~KeyboardControl() {
    *self_ = nullptr;
    onPropertyChange = nullptr;  // whoever listened may already be gone
    qz_removeKeyboardControl();
}

void KeyboardControl::announce(std::string_view key) {
    if (onPropertyChange) onPropertyChange(key);
}

void KeyboardControl::setQz_keyboardTriggerOffset(double offset) {
    triggerOffset_ = offset;
    announce("qz_keyboardTriggerOffset");
}
void KeyboardControl::setQz_panning(bool panning) {
    panning_ = panning;
    announce("qz_panning");
}
void KeyboardControl::setQz_keyboardOpened(bool opened) {
    keyboardOpened_ = opened;
    announce("qz_keyboardOpened");
}
void KeyboardControl::setQz_keyboardActiveInput(std::shared_ptr<ui::UIView> input) {
    activeInput_ = std::move(input);
    announce("qz_keyboardActiveInput");
}
void KeyboardControl::setQz_keyboardActiveView(std::shared_ptr<ui::UIView> view) {
    frameObservation_.invalidate();
    activeView_ = std::move(view);
    if (activeView_) {
        std::weak_ptr<KeyboardControl*> self = self_;
        frameObservation_ = activeView_->observe(ui::UIViewKey::frame, [self](ui::UIView& host) {
            if (auto s = self.lock(); s && *s) (*s)->observeValueForKeyPath("frame", host);
        });
    }
    announce("qz_keyboardActiveView");
}
void KeyboardControl::setQz_keyboardPanRecognizer(std::shared_ptr<ui::UIPanGestureRecognizer> recognizer) {
    panRecognizer_ = std::move(recognizer);
    announce("qz_keyboardPanRecognizer");
}
void KeyboardControl::setQz_previousKeyboardRect(gfx::Rect rect) {
    previousRect_ = rect;
    announce("qz_previousKeyboardRect");
}
void KeyboardControl::setQz_frameBasedKeyboardDidMoveBlock(MoveBlock block) {
    frameBased_ = std::move(block);
    announce("qz_frameBasedKeyboardDidMoveBlock");
}
void KeyboardControl::setQz_constraintBasedKeyboardDidMoveBlock(MoveBlock block) {
    constraintBased_ = std::move(block);
    announce("qz_constraintBasedKeyboardDidMoveBlock");
}

void KeyboardControl::qz_addKeyboardPanningWithActionHandler(MoveBlock frameBased) {
    qz_addKeyboardControl(true, std::move(frameBased), nullptr, nullptr);
}
void KeyboardControl::qz_addKeyboardPanningWithActionHandler(MoveBlock frameBased,
                                                             CompletionBlock completion) {
    qz_addKeyboardControl(true, std::move(frameBased), nullptr, std::move(completion));
}
void KeyboardControl::qz_addKeyboardPanningWithFrameBasedActionHandler(MoveBlock frameBased,
                                                                       MoveBlock constraintBased) {
    qz_addKeyboardControl(true, std::move(frameBased), std::move(constraintBased), nullptr);
}
void KeyboardControl::qz_addKeyboardNonpanningWithActionHandler(MoveBlock frameBased) {
    qz_addKeyboardControl(false, std::move(frameBased), nullptr, nullptr);
}
void KeyboardControl::qz_addKeyboardNonpanningWithFrameBasedActionHandler(MoveBlock frameBased,
                                                                          MoveBlock constraintBased) {
    qz_addKeyboardControl(false, std::move(frameBased), std::move(constraintBased), nullptr);
}

void KeyboardControl::qz_addKeyboardControl(bool panning, MoveBlock frameBased, MoveBlock constraintBased,
                                            CompletionBlock completion) {
    // A scroll view dismisses the keyboard with its own drag.
    if (auto* scroll = dynamic_cast<ui::UIScrollView*>(&view_); scroll && panning)
        scroll->keyboardDismissMode = ui::UIScrollViewKeyboardDismissMode::interactive;
    else
        setQz_panning(panning);
    setQz_frameBasedKeyboardDidMoveBlock(std::move(frameBased));
    setQz_constraintBasedKeyboardDidMoveBlock(std::move(constraintBased));
    setQz_animationCompletionBlock(std::move(completion));

    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<KeyboardControl*> weak = self_;
    auto on = [&](const char* name,
                  std::function<void(KeyboardControl&, const platform::Notification&)> handler) {
        observations_.push_back(
            center.addObserver(name, nullptr, [weak, handler](const platform::Notification& n) {
                if (auto s = weak.lock(); s && *s) handler(**s, n);
            }));
    };
    observations_.clear();
    on(ui::UITextFieldTextDidBeginEditingNotification,
       [](KeyboardControl& c, const platform::Notification& n) { c.qz_responderDidBecomeActive(n); });
    on(ui::UITextViewTextDidBeginEditingNotification,
       [](KeyboardControl& c, const platform::Notification& n) { c.qz_responderDidBecomeActive(n); });
    on(ui::kKeyboardWillShowNotification,
       [](KeyboardControl& c, const platform::Notification& n) { c.qz_inputKeyboardWillShow(n); });
    on(ui::kKeyboardDidShowNotification,
       [](KeyboardControl& c, const platform::Notification&) { c.qz_inputKeyboardDidShow(); });
    on(ui::kKeyboardWillHideNotification,
       [](KeyboardControl& c, const platform::Notification& n) { c.qz_inputKeyboardWillHide(n); });
    on(ui::kKeyboardDidHideNotification,
       [](KeyboardControl& c, const platform::Notification&) { c.qz_inputKeyboardDidHide(); });
}

void KeyboardControl::qz_removeKeyboardControl() {
    observations_.clear();
    if (panRecognizer_) {
        panRecognizer_->delegate = nullptr;
        view_.removeGestureRecognizer(*panRecognizer_);
    }
    setQz_frameBasedKeyboardDidMoveBlock(nullptr);
    setQz_keyboardActiveInput(nullptr);
    setQz_keyboardActiveView(nullptr);
    setQz_keyboardPanRecognizer(nullptr);
}

gfx::Rect KeyboardControl::qz_keyboardFrameInView() const {
    if (activeView_) return view_.convertFrom(activeView_->frame(), activeView_->superview());
    auto* window = view_.window();
    return {0, window ? window->bounds().height() : 0, 0, 0};
}

void KeyboardControl::qz_hideKeyboard() {
    if (!activeView_) return;
    activeView_->setHidden(true);
    activeView_->isUserInteractionEnabled = false;
    if (auto input = activeInput_) input->resignFirstResponder();
}

void KeyboardControl::qz_responderDidBecomeActive(const platform::Notification& notification) {
    // The sender is known only by address: take it from the view's window, never by casting it.
    auto* window = view_.window();
    auto* first = window ? window->firstResponder() : nullptr;
    auto* input = first && dynamic_cast<const void*>(first) == notification.object
                      ? dynamic_cast<ui::UIView*>(first)
                      : nullptr;
    if (!input) return;
    setQz_keyboardActiveInput(input->shared_from_this());
    if (input->inputAccessoryView()) return;
    auto* editable = dynamic_cast<ui::UITextInputView*>(input);
    if (!editable) return;
    // An empty accessory view makes the keyboard's host view findable as its superview.
    auto accessory = std::make_shared<ui::UIView>(gfx::Rect{});
    accessory->setBackgroundColor(gfx::Color::clear());
    editable->setInputAccessoryView(accessory);
    setQz_keyboardActiveInput(input->shared_from_this());
    qz_inputKeyboardDidShow();
}

void KeyboardControl::deriveActiveView() {
    auto accessory = activeInput_ ? activeInput_->inputAccessoryView() : nullptr;
    auto* host = accessory ? accessory->superview() : nullptr;
    setQz_keyboardActiveView(host ? host->shared_from_this() : nullptr);
}

void KeyboardControl::qz_inputKeyboardDidShow() {
    deriveActiveView();
    if (!activeView_) {
        auto* found = qz_recursiveFindFirstResponder(&view_);
        setQz_keyboardActiveInput(found ? found->shared_from_this() : nullptr);
        deriveActiveView();
    }
    if (activeView_) activeView_->setHidden(false);
}

void KeyboardControl::qz_inputKeyboardWillShow(const platform::Notification& notification) {
    keyboardWillMove(notification, Move::show);
}
void KeyboardControl::qz_inputKeyboardWillChangeFrame(const platform::Notification& notification) {
    keyboardWillMove(notification, Move::change);
}
void KeyboardControl::qz_inputKeyboardWillHide(const platform::Notification& notification) {
    keyboardWillMove(notification, Move::hide);
}

void KeyboardControl::keyboardWillMove(const platform::Notification& notification, Move move) {
    if (!view_.window()) return;
    gfx::Rect end = keyboardUserInfo(notification, ui::kKeyboardFrameEndUserInfoKey, gfx::Rect{});
    double duration = keyboardUserInfo(notification, ui::kKeyboardAnimationDurationUserInfoKey, 0.0);
    int curve = keyboardUserInfo(notification, ui::kKeyboardAnimationCurveUserInfoKey, 0);
    if (move == Move::show) {
        if (activeView_) activeView_->setHidden(false);
        setQz_keyboardOpened(true);
    }
    gfx::Rect frame = keyboardRectIsNull(end) ? end : view_.convertFrom(end, nullptr);
    bool opening = move == Move::show, closing = move == Move::hide;
    bool constraintsRan = false;
    if (constraintBased_ && !keyboardRectIsNull(frame)) {
        constraintBased_(frame, opening, closing);
        constraintsRan = true;
    }
    std::weak_ptr<KeyboardControl*> weak = self_;
    ui::UIView::animate(
        duration, 0, keyboardCurveOptions(curve),
        [weak, frame, opening, closing, constraintsRan] {
            auto s = weak.lock();
            if (!s || !*s) return;
            KeyboardControl& c = **s;
            if (constraintsRan) c.view_.layoutIfNeeded();
            if (c.frameBased_ && !keyboardRectIsNull(frame)) c.frameBased_(frame, opening, closing);
        },
        [weak, move](bool) {
            auto s = weak.lock();
            if (!s || !*s) return;
            KeyboardControl& c = **s;
            if (move == Move::show) {
                if (c.panning_ && !c.panRecognizer_) {
                    auto pan =
                        std::make_shared<ui::UIPanGestureRecognizer>([weak](ui::UIGestureRecognizer& r) {
                            if (auto t = weak.lock(); t && *t)
                                (*t)->qz_panGestureDidChange(static_cast<ui::UIPanGestureRecognizer&>(r));
                        });
                    pan->minimumNumberOfTouches = 1;
                    pan->delegate = &c;
                    pan->cancelsTouchesInView = false;
                    c.view_.addGestureRecognizer(pan);
                    c.setQz_keyboardPanRecognizer(pan);
                }
                if (c.completion_) c.completion_(true, false);
            } else if (move == Move::change) {
                if (c.completion_) c.completion_(false, false);
            } else {
                if (c.panRecognizer_) {
                    c.panRecognizer_->delegate = nullptr;
                    c.view_.removeGestureRecognizer(*c.panRecognizer_);
                }
                c.setQz_keyboardPanRecognizer(nullptr);
                if (c.completion_) c.completion_(false, true);
            }
        });
}

void KeyboardControl::qz_inputKeyboardDidHide() {
    if (activeView_) {
        activeView_->setHidden(false);
        activeView_->isUserInteractionEnabled = true;
    }
    setQz_keyboardActiveView(nullptr);
    setQz_keyboardActiveInput(nullptr);
    setQz_keyboardOpened(false);
}

void KeyboardControl::observeValueForKeyPath(std::string_view keyPath, const ui::UIView& object) {
    if (keyPath != "frame" || &object != activeView_.get() || !view_.window()) return;
    gfx::Rect rect = view_.convertFrom(activeView_->frame(), activeView_->superview());
    if (rect == previousRect_) return;
    if (!activeView_->isHidden() && !keyboardRectIsNull(rect)) {
        if (frameBased_) frameBased_(rect, false, false);
        if (constraintBased_) {
            constraintBased_(rect, false, false);
            view_.layoutIfNeeded();
        }
    }
    setQz_previousKeyboardRect(rect);
}

bool KeyboardControl::shouldRecognizeSimultaneously(ui::UIGestureRecognizer& recognizer,
                                                    ui::UIGestureRecognizer& other) {
    auto* own = panRecognizer_.get();
    return own && (&recognizer == own || &other == own);
}

bool KeyboardControl::shouldReceive(ui::UIGestureRecognizer& recognizer, const ui::UITouch& touch) {
    if (&recognizer != panRecognizer_.get()) return true;
    auto* touched = touch.view();
    if (!touched || !touched->isFirstResponder()) return true;
    // Dragging inside the text view being edited still pulls the keyboard.
    return dynamic_cast<ui::UITextView*>(&view_) && touched == &view_;
}

void KeyboardControl::qz_panGestureDidChange(ui::UIPanGestureRecognizer& recognizer) {
    if (!activeView_ || !activeInput_ || activeView_->isHidden()) {
        auto* found = qz_recursiveFindFirstResponder(&view_);
        setQz_keyboardActiveInput(found ? found->shared_from_this() : nullptr);
        deriveActiveView();
    }
    auto host = activeView_;
    if (!host || !host->superview()) return;
    auto* container = host->superview();
    const double H = container->bounds().height();
    const double top = H - host->frame().height();
    const double t = triggerOffset_;
    const double y = recognizer.location(container).y;
    host->setHidden(false);
    host->isUserInteractionEnabled = y <= top - t;

    using State = ui::UIGestureRecognizer::State;
    switch (recognizer.state()) {
        case State::began:
            recognizer.maximumNumberOfTouches = recognizer.numberOfTouches();
            break;
        case State::changed: {
            double newY = std::max(std::min(y + t, H), top);
            gfx::Rect frame = host->frame();
            if (newY != frame.minY()) {
                frame.origin.y = newY;
                ui::UIView::animate(0, 0, ui::UIViewAnimationOptions::beginFromCurrentState,
                                    [host, frame] { host->setFrame(frame); });
            }
            break;
        }
        case State::ended:
        case State::cancelled: {
            const bool stays = y < top - t + kKeyboardStayMargin || recognizer.velocity(host.get()).y < 0;
            gfx::Rect frame = host->frame();
            frame.origin.y = stays ? top : H;
            std::weak_ptr<KeyboardControl*> weak = self_;
            ui::UIView::animate(
                0.25, 0,
                ui::UIViewAnimationOptions::curveEaseOut | ui::UIViewAnimationOptions::beginFromCurrentState,
                [host, frame] { host->setFrame(frame); },
                [weak, host, stays](bool) {
                    if (stays) {
                        host->isUserInteractionEnabled = true;
                    } else if (auto s = weak.lock(); s && *s) {
                        (*s)->qz_hideKeyboard();
                    }
                });
            recognizer.maximumNumberOfTouches = std::numeric_limits<std::size_t>::max();
            break;
        }
        default:
            break;
    }
}

bool KeyboardControl::qz_keyboardWillRecede() const {
    if (!panRecognizer_ || !activeView_ || !activeView_->superview()) return false;
    auto* container = activeView_->superview();
    const double top = container->bounds().height() - activeView_->frame().height();
    const double y = panRecognizer_->location(container).y;
    return panRecognizer_->velocity(activeView_.get()).y >= 0 &&
           y >= top - triggerOffset_ + kKeyboardStayMargin;
}

ui::UIView* KeyboardControl::qz_recursiveFindFirstResponder(ui::UIView* view) {
    if (!view) return nullptr;
    if (view->isFirstResponder()) return view;
    for (auto& sub : view->subviews())
        if (auto* found = qz_recursiveFindFirstResponder(sub.get())) return found;
    return nullptr;
}

}  // namespace mirevan
