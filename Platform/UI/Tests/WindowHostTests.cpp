#include "HostFixture.h"

#include <UI/WindowHost.h>

#include <SDL.h>

#include <cstdlib>

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

// The on-screen host, run headless: input arrives as SDL events, frames are drawn on change.
class WindowHostTest : public HostFixture {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    static void mouse(Uint32 type, Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        SDL_PushEvent(&e);
    }
    static void text(const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, s, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowHostTest, InputReachesTheTreeAndFramesFollowChanges) {
    int taps = 0;
    std::string typed;
    host(VStack({Button("Send", [&] { ++taps; }) | accessibilityIdentifier("send"),
                 TextField("Message", Binding<std::string>([&] { return typed; },
                                                           [&](std::string v) { typed = std::move(v); })) |
                     accessibilityIdentifier("field")}));
    WindowHost window(viewHost());
    EXPECT_TRUE(window.renderIfNeeded());
    EXPECT_FALSE(window.renderIfNeeded()) << "nothing changed";

    Point send = frameOf("send").center();
    mouse(SDL_MOUSEBUTTONDOWN, send);
    mouse(SDL_MOUSEBUTTONUP, send);
    EXPECT_TRUE(window.pumpEvents());
    settle();
    EXPECT_EQ(taps, 1);

    Point field = frameOf("field").center();
    mouse(SDL_MOUSEBUTTONDOWN, field);
    mouse(SDL_MOUSEBUTTONUP, field);
    text("hi!");
    key(SDLK_BACKSPACE);
    window.pumpEvents();
    settle();
    EXPECT_EQ(typed, "hi");
    EXPECT_TRUE(window.renderIfNeeded());

    // The keyboard leaving animates the layout: frames that only redraw are drawn as well.
    viewHost().textInput().endEditing();
    settle();
    window.renderIfNeeded();
    auto laidOut = viewHost().layoutPass();
    driver().advance(1.0 / 60);
    EXPECT_EQ(viewHost().layoutPass(), laidOut);
    EXPECT_TRUE(window.renderIfNeeded());
}

}  // namespace
