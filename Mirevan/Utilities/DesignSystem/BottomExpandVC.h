#pragma once

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Layout/LayoutItem.h>
#include <UI/Kit/UIGestureRecognizer.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class UIScrollView;
}

namespace mirevan {

class BottomExpandVC;

// What the presenting screen and the content hear of a sheet; presenting first, then presented.
class BottomExpandContentDelegate {
public:
    enum class Mode { hidden, collapsed, expanded };
    virtual ~BottomExpandContentDelegate() = default;
    virtual void bottomExpandWillSwitchTo(BottomExpandVC& sheet, Mode mode) { (void)sheet, (void)mode; }
    // While the new frame is applied: inside the animation when animated.
    virtual void bottomExpandAnimateTo(BottomExpandVC& sheet, Mode mode) { (void)sheet, (void)mode; }
    virtual void bottomExpandDidSwitchTo(BottomExpandVC& sheet, Mode mode) { (void)sheet, (void)mode; }
    // The sheet closed by a tap or a drag and left its parent.
    virtual void bottomExpandDidClose(BottomExpandVC& sheet) { (void)sheet; }
    // Once, when the content is embedded: the area below the handle.
    virtual void bottomExpandLayoutContentIn(BottomExpandVC& sheet,
                                             const std::shared_ptr<platform::ui::LayoutGuide>& guide) {
        (void)sheet, (void)guide;
    }
    // Every step of a drag, with the panel's new top.
    virtual void bottomExpandDidMoveContentTo(BottomExpandVC& sheet, double top) { (void)sheet, (void)top; }
};

// Content whose scroll view must co-operate with the sheet's drag.
class BottomExpandContentScrolling {
public:
    virtual ~BottomExpandContentScrolling() = default;
    virtual std::shared_ptr<platform::ui::UIScrollView> contentScrollView() const = 0;
};

// A bottom sheet around a content controller: a panel that rests hidden, collapsed (280 points above
// the window's bottom inset) or expanded (30 points below the safe-area top), follows the finger, and
// snaps to the nearest mode with a spring on release, projecting half a second of the release speed.
// It can dim the background per mode and close on a background tap; a drag or tap that closes it
// takes it out of its parent.
class BottomExpandVC : public platform::ui::UIViewController,
                       public platform::ui::UIGestureRecognizerDelegate {
public:
    using Mode = BottomExpandContentDelegate::Mode;
    static constexpr double kExpandedOffset = 30;
    static constexpr double kCollapsedHeight = 280;

    BottomExpandVC();
    ~BottomExpandVC() override;

    std::vector<Mode> dimmedBackgroundModes;
    bool canCloseByBackgroundTap = false;
    std::weak_ptr<BottomExpandContentDelegate> presentingDelegate;

    const std::shared_ptr<platform::ui::UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::ui::LayoutGuide>& contentLayoutGuide() const {
        return contentLayoutGuide_;
    }
    Mode currentMode() const { return currentMode_; }
    const std::shared_ptr<platform::ui::UIPanGestureRecognizer>& panGestureRecognizer();
    const std::shared_ptr<platform::ui::UITapGestureRecognizer>& closeTapGestureRecognizer();

    // Embeds the content (its delegate and scrolling parts are found by their types) over `host`.
    template <class Content>
    requires std::derived_from<Content, platform::ui::UIViewController>
    void present(const std::shared_ptr<Content>& content, platform::ui::UIView& host) {
        if constexpr (std::derived_from<Content, BottomExpandContentScrolling>) contentScrollable_ = content;
        if constexpr (std::derived_from<Content, BottomExpandContentDelegate>) presentedDelegate_ = content;
        embed(content, host);
    }
    void setMode(Mode mode, bool animated, std::function<void()> completion = {});
    double position(Mode mode);
    Mode nearestMode(double y);

    void loadView() override;
    void viewDidLoad() override;

    bool shouldRecognizeSimultaneously(platform::ui::UIGestureRecognizer& recognizer,
                                       platform::ui::UIGestureRecognizer& other) override;
    bool shouldBeRequiredToFail(platform::ui::UIGestureRecognizer& recognizer,
                                platform::ui::UIGestureRecognizer& other) override;
    bool shouldRequireFailure(platform::ui::UIGestureRecognizer& recognizer,
                              platform::ui::UIGestureRecognizer& other) override;
    bool shouldReceive(platform::ui::UIGestureRecognizer& recognizer,
                       const platform::ui::UITouch& touch) override;

private:
    void embed(const std::shared_ptr<platform::ui::UIViewController>& content, platform::ui::UIView& host);
    void notify(const std::function<void(BottomExpandContentDelegate&)>& call);
    void applyMode(Mode mode);
    void finishMode(Mode mode, const std::function<void()>& completion);
    void setPansEnabled(bool enabled);
    void closeByTap();
    void didPanOnPresentedView(platform::ui::UIPanGestureRecognizer& pan);
    void leaveParent();
    bool belongsToContentScrollView(const platform::ui::UIGestureRecognizer& recognizer) const;
    double fittingHeight();

    std::shared_ptr<platform::ui::UIView> contentView_;
    std::shared_ptr<platform::ui::LayoutGuide> contentLayoutGuide_;
    Mode currentMode_ = Mode::hidden;
    std::weak_ptr<BottomExpandContentDelegate> presentedDelegate_;
    std::weak_ptr<BottomExpandContentScrolling> contentScrollable_;
    std::shared_ptr<platform::ui::UIPanGestureRecognizer> pan_;
    std::shared_ptr<platform::ui::UITapGestureRecognizer> closeTap_;
};

}  // namespace mirevan
