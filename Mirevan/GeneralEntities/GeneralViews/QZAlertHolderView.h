#pragma once

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>

#include <concepts>
#include <memory>

namespace mirevan {

// What an alert card asks of the overlay that holds it.
class QZAlertHolderViewProtocol {
public:
    virtual ~QZAlertHolderViewProtocol() = default;
    virtual void close() = 0;
};

// An alert card: it refers back to its overlay weakly.
class QZAlertViewProtocol {
public:
    virtual ~QZAlertViewProtocol() = default;
    std::weak_ptr<QZAlertHolderViewProtocol> closeDelegate;
};

// The dimmed full-screen overlay of an alert card: it centres the card, fades in on `show()`, and
// fades out and leaves its parent on `close()` or on a tap on the dimmed area (never on the card).
// The parent holds the overlay and the overlay its card, so removing it frees all of them.
class QZAlertHolderView : public platform::ui::UIView,
                          public QZAlertHolderViewProtocol,
                          public platform::ui::UIGestureRecognizerDelegate {
public:
    template <class Alert>
    requires std::derived_from<Alert, platform::ui::UIView> && std::derived_from<Alert, QZAlertViewProtocol>
    static std::shared_ptr<QZAlertHolderView> make(std::shared_ptr<Alert> alert) {
        auto holder = std::shared_ptr<QZAlertHolderView>(new QZAlertHolderView(alert));
        alert->closeDelegate = holder;
        return holder;
    }
    ~QZAlertHolderView() override;

    // Where `show()` puts the overlay: the application's first window unless set otherwise.
    std::shared_ptr<platform::ui::UIView> parentView;
    const std::shared_ptr<platform::ui::UIView>& view() const { return view_; }

    // Covers the parent's bounds as they are now; nothing is shown without a parent.
    void show();
    void close() override;

    bool shouldReceive(platform::ui::UIGestureRecognizer& recognizer,
                       const platform::ui::UITouch& touch) override;

private:
    explicit QZAlertHolderView(std::shared_ptr<platform::ui::UIView> alert);

    std::shared_ptr<platform::ui::UIView> view_;
    std::shared_ptr<platform::ui::UIGestureRecognizer> backTap_;
};

}  // namespace mirevan
