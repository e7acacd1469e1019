#pragma once

#include <UI/Gesture.h>
#include <UI/Keyboard.h>
#include <UI/Kit/UIView.h>
#include <UI/Window.h>

#include <map>

namespace platform::ui {

class GestureArena;
class UIViewController;
class UIWindowScene;

// Where a window stands among the windows of its surface: a higher level is drawn above and hit
// first; within a level, the window made later is above.
using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// Posted on the default notification centre with the window as the object.
inline constexpr const char* UIWindowDidBecomeKeyNotification = "UIWindowDidBecomeKeyNotification";
inline constexpr const char* UIWindowDidResignKeyNotification = "UIWindowDidResignKeyNotification";

// The root of an object-layer view tree, shown on a `Window` surface: it routes pointer input to
// touches of the views under them (and to their gesture recognizers), keeps the first responder
// and holds a root view that fills it. One window is the key window.
class UIWindow : public UIView {
public:
    explicit UIWindow(Window& surface);
    ~UIWindow() override;

    // The surface it is drawn on; only while `isOnSurface()`.
    Window& surface() const { return surface_; }
    // False once the surface has gone: the window is then on no surface and draws nowhere, and only
    // waits to be destroyed.
    bool isOnSurface() const { return !surfaceLifetime_.expired(); }
    bool isOn(const Window& surface) const { return isOnSurface() && &surface_ == &surface; }
    // The scene that owns the surface; none for a bare surface or once the surface has gone.
    UIWindowScene* windowScene() const;
    // Every window alive, in the order they were made.
    static const std::vector<UIWindow*>& allWindows();

    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level);

    // Makes this the key window (the one that takes keys and motions); the previous key window
    // resigns first. Each change posts the resign and become-key notifications.
    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    static UIWindow* keyWindow();
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    // The visible windows of `surface`, front to back (by level, then the later made first).
    static std::vector<UIWindow*> windowsFrontToBack(const Window& surface);
    // One pointer step on a surface with several windows: a press goes to the frontmost visible
    // window whose hit test finds a view (a window that finds none lets the press through to the
    // ones below); the rest of that pointer's sequence follows it there.
    static void sendPointer(const Window& surface, const PointerEvent& event);
    // A motion (the shake) for the key window: its first responder first, else the window itself.
    static void sendMotion(UIEventSubtype motion);

    // A view that fills the window and resizes with it.
    const std::shared_ptr<UIView>& rootView() const { return rootView_; }
    void setRootView(std::shared_ptr<UIView> view);

    // The surface's safe area and keyboard height, in window coordinates.
    gfx::EdgeInsets windowSafeAreaInsets() const { return surface_.safeAreaInsets(); }
    double keyboardHeight() const { return surface_.keyboardHeight(); }

    UIResponder* firstResponder() const { return firstResponder_; }
    // The on-screen keyboard of this window's surface; text inputs show it while they edit.
    Keyboard& keyboard();

    // One step of a pointer in window coordinates: becomes a touch of the view under its press.
    void sendPointer(const PointerEvent& event);
    // Whether a gesture recognizer of this window has recognised the touches it follows now.
    bool hasRecognizedGesture() const;
    // Runs the pending layout and display passes now (as the run loop does before drawing).
    void layoutAndDisplay();

private:
    friend class UIView;
    bool makeFirstResponder(UIResponder* responder);
    void responderWillLeave(UIView& view);

    friend class GestureArena;
    void cancelForView(UITouch& touch);

    // Held by the window: it goes with the window.
    friend void setRootViewController(UIWindow& window, std::shared_ptr<UIViewController> controller);
    friend std::shared_ptr<UIViewController> rootViewController(const UIWindow& window);
    std::shared_ptr<UIViewController> rootViewController_;

    // Follows the surface's size and safe area.
    void surfaceGeometryDidChange();

    Window& surface_;
    std::weak_ptr<const void> surfaceLifetime_;
    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    std::uint64_t geometryObserver_ = 0;
    std::unique_ptr<GestureArena> gestures_;
    std::unique_ptr<Keyboard> keyboard_;
    std::shared_ptr<UIView> rootView_;
    UIResponder* firstResponder_ = nullptr;
    std::map<int, std::shared_ptr<UITouch>> touches_;
    struct LastTap {
        gfx::Point location;
        double time = -1;
        int count = 0;
    } lastTap_;
};

}  // namespace platform::ui
