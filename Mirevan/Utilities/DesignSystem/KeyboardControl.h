#pragma once

#include <Core/NotificationCenter.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace mirevan {

// Lets a view follow the on-screen keyboard and lets the user drag the keyboard down with a pan on
// the view. The view owns its helper (it holds a reference to the view, not ownership); every
// keyboard move is reported to the caller's blocks, and the keyboard's host view (the superview of
// the active input's accessory view) is tracked by watching its frame.
class KeyboardControl : public platform::ui::UIGestureRecognizerDelegate {
public:
    // (keyboard frame in the view, opening, closing)
    using MoveBlock = std::function<void(platform::gfx::Rect, bool, bool)>;
    // (opening, closing)
    using CompletionBlock = std::function<void(bool, bool)>;

    explicit KeyboardControl(platform::ui::UIView& view);
    ~KeyboardControl() override;
    KeyboardControl(const KeyboardControl&) = delete;
    KeyboardControl& operator=(const KeyboardControl&) = delete;

    void qz_addKeyboardPanningWithActionHandler(MoveBlock frameBased);
    void qz_addKeyboardPanningWithActionHandler(MoveBlock frameBased, CompletionBlock completion);
    void qz_addKeyboardPanningWithFrameBasedActionHandler(MoveBlock frameBased, MoveBlock constraintBased);
    void qz_addKeyboardNonpanningWithActionHandler(MoveBlock frameBased);
    void qz_addKeyboardNonpanningWithFrameBasedActionHandler(MoveBlock frameBased, MoveBlock constraintBased);
    void qz_addKeyboardControl(bool panning, MoveBlock frameBased, MoveBlock constraintBased,
                               CompletionBlock completion);

    // The keyboard's frame in the view; without a host view, a zero-size rectangle at the bottom edge
    // of the screen.
    platform::gfx::Rect qz_keyboardFrameInView() const;
    void qz_removeKeyboardControl();
    // Hides the host view and resigns the input, so the keyboard goes without a visible slide.
    void qz_hideKeyboard();

    // Notification handlers.
    void qz_responderDidBecomeActive(const platform::Notification& notification);
    void qz_inputKeyboardWillShow(const platform::Notification& notification);
    void qz_inputKeyboardDidShow();
    void qz_inputKeyboardWillChangeFrame(const platform::Notification& notification);
    void qz_inputKeyboardWillHide(const platform::Notification& notification);
    void qz_inputKeyboardDidHide();
    // A change of `keyPath` ("frame") of the host view.
    void observeValueForKeyPath(std::string_view keyPath, const platform::ui::UIView& object);

    bool shouldRecognizeSimultaneously(platform::ui::UIGestureRecognizer& recognizer,
                                       platform::ui::UIGestureRecognizer& other) override;
    bool shouldReceive(platform::ui::UIGestureRecognizer& recognizer,
                       const platform::ui::UITouch& touch) override;
    void qz_panGestureDidChange(platform::ui::UIPanGestureRecognizer& recognizer);
    static platform::ui::UIView* qz_recursiveFindFirstResponder(platform::ui::UIView* view);

    // Properties; each setter reports its key to `onPropertyChange` (not the completion block).
    std::function<void(std::string_view key)> onPropertyChange;

    // Stored in double precision, read back in single precision.
    float qz_keyboardTriggerOffset() const { return static_cast<float>(triggerOffset_); }
    void setQz_keyboardTriggerOffset(double offset);
    bool isPanning() const { return panning_; }
    void setQz_panning(bool panning);
    bool isKeyboardOpened() const { return keyboardOpened_; }
    void setQz_keyboardOpened(bool opened);
    const std::shared_ptr<platform::ui::UIView>& qz_keyboardActiveInput() const { return activeInput_; }
    void setQz_keyboardActiveInput(std::shared_ptr<platform::ui::UIView> input);
    const std::shared_ptr<platform::ui::UIView>& qz_keyboardActiveView() const { return activeView_; }
    // Moves the frame observation from the previous host view to the new one.
    void setQz_keyboardActiveView(std::shared_ptr<platform::ui::UIView> view);
    const std::shared_ptr<platform::ui::UIPanGestureRecognizer>& qz_keyboardPanRecognizer() const {
        return panRecognizer_;
    }
    void setQz_keyboardPanRecognizer(std::shared_ptr<platform::ui::UIPanGestureRecognizer> recognizer);
    platform::gfx::Rect qz_previousKeyboardRect() const { return previousRect_; }
    void setQz_previousKeyboardRect(platform::gfx::Rect rect);
    const MoveBlock& qz_frameBasedKeyboardDidMoveBlock() const { return frameBased_; }
    void setQz_frameBasedKeyboardDidMoveBlock(MoveBlock block);
    const MoveBlock& qz_constraintBasedKeyboardDidMoveBlock() const { return constraintBased_; }
    void setQz_constraintBasedKeyboardDidMoveBlock(MoveBlock block);
    const CompletionBlock& qz_animationCompletionBlock() const { return completion_; }
    void setQz_animationCompletionBlock(CompletionBlock block) { completion_ = std::move(block); }

    // True when releasing the drag now would hide the keyboard.
    bool qz_keyboardWillRecede() const;

private:
    enum class Move { show, change, hide };
    void keyboardWillMove(const platform::Notification& notification, Move move);
    void deriveActiveView();
    void announce(std::string_view key);

    platform::ui::UIView& view_;
    // Lets animation completions that outlive the helper find it gone.
    std::shared_ptr<KeyboardControl*> self_;
    double triggerOffset_ = 0;
    bool panning_ = false;
    bool keyboardOpened_ = false;
    std::shared_ptr<platform::ui::UIView> activeInput_;
    std::shared_ptr<platform::ui::UIView> activeView_;
    std::shared_ptr<platform::ui::UIPanGestureRecognizer> panRecognizer_;
    platform::gfx::Rect previousRect_;
    MoveBlock frameBased_;
    MoveBlock constraintBased_;
    CompletionBlock completion_;
    platform::ui::Observation frameObservation_;
    std::vector<platform::NotificationObservation> observations_;
};

}  // namespace mirevan
