#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <Runtime/Guard.h>

namespace mirevan {

using platform::ui::UIWindow;

void AppRootWindow::motionEnded(platform::ui::UIEventSubtype motion, const platform::ui::UIEvent* event) {
    (void)event;
    if (motion != platform::ui::UIEventSubtype::motionShake) return;
    platform::NotificationCenter::defaultCenter().post(deviceDidShakeNotification);
}

platform::ui::UIView* TouchTransparentWindow::hitTest(platform::gfx::Point p,
                                                      const platform::ui::UIEvent* event) {
    auto* found = UIWindow::hitTest(p, event);
    if (found == this && shouldPassGestures) return nullptr;
    return found;
}

const std::shared_ptr<AppWindowsManager>& AppWindowsManager::shared() {
    static const auto* instance = new std::shared_ptr<AppWindowsManager>(make());
    return *instance;
}

std::shared_ptr<AppWindowsManager> AppWindowsManager::make() {
    auto manager = std::shared_ptr<AppWindowsManager>(new AppWindowsManager());
    manager->keyWindowObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::ui::UIWindowDidBecomeKeyNotification, nullptr,
        platform::guard(std::weak_ptr(manager),
                        [](AppWindowsManager& self, const platform::Notification& note) {
                            self.windowDidBecomeKey(static_cast<const UIWindow*>(note.object));
                        }));
    manager->getWindow(AppWindowType::root);
    manager->setActiveWindow(AppWindowType::root);
    return manager;
}

AppWindowsManager::AppWindowsManager() = default;
AppWindowsManager::~AppWindowsManager() = default;

void AppWindowsManager::windowDidBecomeKey(const UIWindow* window) {
    activeWindowType_.reset();
    for (const auto& [type, candidate] : windowsByType_)
        if (candidate.get() == window) activeWindowType_ = type;
}

namespace {
template <class W>
std::shared_ptr<UIWindow> makeWindow(platform::ui::Window& surface) {
    return std::make_shared<W>(surface);
}
}  // namespace

const std::shared_ptr<UIWindow>& AppWindowsManager::getWindow(AppWindowType type) {
    if (const auto it = windowsByType_.find(type); it != windowsByType_.end()) return it->second;

    platform::ui::Window* surface = nullptr;
    for (const auto& scene : platform::ui::UIApplication::shared().connectedScenes()) {
        if (auto* windowScene = dynamic_cast<platform::ui::UIWindowScene*>(scene.get())) {
            surface = &windowScene->surface();
            break;
        }
    }
    if (!surface) {
        // No scene yet: a surface of the main screen's size, kept with the window.
        auto& own = ownSurfaces_[type];
        own = std::make_unique<platform::ui::Window>();
        surface = own.get();
    }

    std::shared_ptr<UIWindow> window;
    switch (type) {
        case AppWindowType::root:
            window = makeWindow<AppRootWindow>(*surface);
            window->setWindowLevel(platform::ui::UIWindowLevelNormal);
            window->setBackgroundColor(platform::gfx::Color::black());
            break;
        case AppWindowType::alert:
            window = makeWindow<TouchTransparentWindow>(*surface);
            window->setWindowLevel(platform::ui::UIWindowLevelAlert);
            break;
        case AppWindowType::statusBar:
            window = makeWindow<UIWindow>(*surface);
            window->setWindowLevel(platform::ui::UIWindowLevelStatusBar);
            window->isUserInteractionEnabled = false;
            break;
    }
    window->setHidden(true);
    return windowsByType_[type] = std::move(window);
}

void AppWindowsManager::setActiveWindow(AppWindowType type) {
    if (activeWindowType_ == type) return;
    for (const auto& [windowType, window] : windowsByType_) {
        if (windowType == type) {
            if (type == AppWindowType::root) {
                window->makeKeyAndVisible();
                if (auto controller = platform::ui::rootViewController(*window))
                    controller->setNeedsStatusBarAppearanceUpdate();
            } else {
                window->setHidden(false);
            }
        } else if (windowType != AppWindowType::root && windowType != AppWindowType::statusBar) {
            window->setHidden(true);
        }
    }
}

}  // namespace mirevan
