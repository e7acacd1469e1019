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

// The root of an object-layer view tree, shown on a `Window` surface: it routes pointer input to
// touches of the views under them (and to their gesture recognizers), keeps the first responder
// and holds a root view that fills it. One window is the key window.
class UIWindow : public UIView {
public:
    explicit UIWindow(Window& surface);
    ~UIWindow() override;

    Window& surface() const { return surface_; }
    // The scene that owns the surface (a scene must outlive its windows); none for a bare surface.
    UIWindowScene* windowScene() const;
    // Every window alive, in the order they were made.
    static const std::vector<UIWindow*>& allWindows();

    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    static UIWindow* keyWindow();
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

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
