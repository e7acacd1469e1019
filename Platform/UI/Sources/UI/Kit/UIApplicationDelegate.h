#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Core/URL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class UIApplication;
class UIResponder;

// Why the program was started: a URL named on its command line, or a push notification opened.
struct UIApplicationLaunchOptions {
    std::optional<URL> url;
    // The payload of the remote notification the user opened to start the program.
    std::shared_ptr<const JSONValue> remoteNotification;
};

// Where an opened URL came from.
struct UIApplicationOpenURLOptions {
    // The program that asked (empty for the command line of a second start).
    std::string sourceApplication;
};

// A piece of work carried over from elsewhere (a web page the user was reading).
struct NSUserActivity {
    std::string activityType;
    std::optional<URL> webpageURL;
};
inline constexpr const char* NSUserActivityTypeBrowsingWeb = "NSUserActivityTypeBrowsingWeb";

// The program's side of the application: told of launching, of each change of the application's
// state, of URLs to open and of the push registration's outcome. Every call comes on the main thread.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // Once, before the application first becomes active. The launch URL comes only here, not also
    // through `applicationOpenURL`.
    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication&, const UIApplicationLaunchOptions&) {
        return true;
    }

    // Lifecycle, in the order the state changes: active -> inactive (will resign active) ->
    // background (did enter background) -> inactive (will enter foreground) -> active (did become
    // active); terminate comes once, last.
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}

    // A URL handed to the running application (by a second start on the same home folder).
    virtual bool applicationOpenURL(UIApplication&, const URL&, const UIApplicationOpenURLOptions&) {
        return false;
    }
    virtual bool applicationContinueUserActivity(
        UIApplication&, const NSUserActivity&,
        std::function<void(std::vector<std::shared_ptr<UIResponder>>)> /*restorationHandler*/) {
        return false;
    }

    // The outcome of `UIApplication::registerForRemoteNotifications()`.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Data&) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&,
                                                                             const ErrorObject&) {}
};

}  // namespace platform::ui
