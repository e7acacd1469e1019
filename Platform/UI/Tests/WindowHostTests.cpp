#include "HostFixture.h"

#include <UI/WindowHost.h>

#include <Reactive/Published.h>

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

struct Counter : platform::ObservableObject {
    platform::Published<int> count{this, 0};
};

struct CounterView {
    ObservedObject<Counter> counter;
    AnyView body() const { return VStack{Text("Count " + std::to_string(counter->count.value())), Spacer()}; }
};

TEST_F(WindowHostTest, AFrameCopiesToTheScreenOnlyWhatChanged) {
    auto counter = std::make_shared<Counter>();
    host(CounterView{counter});
    WindowHost screen(viewHost());
    ASSERT_TRUE(screen.renderIfNeeded());
    const std::size_t whole =
        std::size_t(window.render().pixelWidth()) * std::size_t(window.render().pixelHeight());
    EXPECT_EQ(screen.uploadedPixels(), whole);

    counter->count = 1;
    settle();
    ASSERT_TRUE(screen.renderIfNeeded());
    std::size_t copied = screen.uploadedPixels() - whole;
    EXPECT_GT(copied, 0u);
    EXPECT_LT(copied, whole / 50) << "the text's area, not the screen";

    // A drawing of the window the screen did not see: the next frame copies the whole image.
    counter->count = 2;
    settle();
    window.render();
    counter->count = 3;
    settle();
    std::size_t before = screen.uploadedPixels();
    ASSERT_TRUE(screen.renderIfNeeded());
    EXPECT_EQ(screen.uploadedPixels() - before, whole);
}

}  // namespace
