#include "HostFixture.h"

#include <UI/ScreenWindow.h>
#include <UI/WindowHost.h>

#include <Reactive/Published.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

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

struct TapCounter : platform::ObservableObject {
    platform::Published<int> count{this, 0};
};

struct CounterView {
    ObservedObject<TapCounter> counter;
    AnyView body() const { return VStack{Text("Count " + std::to_string(counter->count.value())), Spacer()}; }
};

TEST_F(WindowHostTest, AFrameCopiesToTheScreenOnlyWhatChanged) {
    auto counter = std::make_shared<TapCounter>();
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

// Both SDL loops (the host's and the application's) turn raw events into pointer steps through one
// translation: the left button only, no mouse events made up from touches, fingers after pointer 0.
TEST(ScreenWindowPointerEventTest, SdlEventsBecomePointerStepsOrNothing) {
    auto button = [](Uint32 type, Uint8 which, Uint32 mouse) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.which = mouse;
        e.button.x = 12;
        e.button.y = 34;
        return e;
    };
    auto motion = [](Uint32 state, Uint32 mouse) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = state;
        e.motion.which = mouse;
        e.motion.x = 5;
        e.motion.y = 6;
        return e;
    };
    auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
        return e;
    };
    using K = PointerEvent::Kind;
    struct Case {
        const char* name;
        SDL_Event event;
        std::optional<PointerEvent> step;
    };
    const Case cases[] = {
        {"left down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0), PointerEvent{K::down, 0, {12, 34}, 7}},
        {"left up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0), PointerEvent{K::up, 0, {12, 34}, 7}},
        {"right down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0), std::nullopt},
        {"down from a touch", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
        {"drag", motion(SDL_BUTTON_LMASK, 0), PointerEvent{K::move, 0, {5, 6}, 7}},
        {"hover", motion(0, 0), std::nullopt},
        {"drag from a touch", motion(SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), std::nullopt},
        {"finger down", finger(SDL_FINGERDOWN, 0), PointerEvent{K::down, 1, {200, 150}, 7}},
        {"finger move", finger(SDL_FINGERMOTION, 2), PointerEvent{K::move, 3, {200, 150}, 7}},
        {"finger up", finger(SDL_FINGERUP, 1), PointerEvent{K::up, 2, {200, 150}, 7}},
        {"key",
         [] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             return e;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = ScreenWindow::pointerEvent(c.event, {400, 600}, 7);
        ASSERT_EQ(step.has_value(), c.step.has_value());
        if (!step) continue;
        EXPECT_EQ(step->kind, c.step->kind);
        EXPECT_EQ(step->pointer, c.step->pointer);
        EXPECT_EQ(step->location.x, c.step->location.x);
        EXPECT_EQ(step->location.y, c.step->location.y);
        EXPECT_EQ(step->time, c.step->time);
    }
}
