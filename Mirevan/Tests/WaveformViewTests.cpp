#include <Mirevan/GeneralEntities/Chat/VoiceMessages/HapticEvent+VoiceRecording.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/WaveformView.h>

#include <MirevanUIKit/HapticController.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Haptics.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using mirevan::WaveformView;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// Bars 3 wide with 2 between (so 5 high at least), half faded, in a 100 × 30 view.
std::shared_ptr<WaveformView> makeWaveform(std::vector<double> waves, bool minimizeBlankWaves = true) {
    auto view = std::make_shared<WaveformView>(gfx::Color::white(), std::move(waves), minimizeBlankWaves,
                                               gfx::Rect{0, 0, 100, 30}, 0.5, 2, 3);
    view->layoutIfNeeded();
    return view;
}

std::vector<double> levels(std::size_t count, double level) {
    return std::vector<double>(count, level);
}

struct SeekLog : mirevan::WaveformViewDelegate {
    std::vector<std::string> events;
    void waveformViewDidBeginSeeking(WaveformView&, double p) override { add("begin", p); }
    void waveformViewDidSeek(WaveformView&, double p) override { add("seek", p); }
    void waveformViewDidEndSeeking(WaveformView&, double p) override { add("end", p); }
    void waveformViewDidTap(WaveformView&) override { events.push_back("tap"); }
    void add(const char* what, double p) { events.push_back(std::string(what) + " " + std::to_string(p)); }
};

// A waveform inside a real window, driven by pointer events on the manual clock.
struct WaveformWindow {
    platform::ManualClockScope clock;
    ui::Window surface;
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<WaveformView> waveform = std::make_shared<WaveformView>(
        gfx::Color::white(), levels(20, 0.5), false, gfx::Rect{50, 100, 200, 40}, 0.5, 2, 3);
    std::shared_ptr<SeekLog> log = std::make_shared<SeekLog>();

    WaveformWindow() {
        window->setRootView(std::make_shared<ui::UIView>());
        window->rootView()->addSubview(waveform);
        waveform->delegate = log;
        window->layoutAndDisplay();
    }
    void send(ui::PointerEvent::Kind kind, gfx::Point at) {
        window->sendPointer({kind, 0, at, clock->uptime()});
        clock->advance(0.02);
        platform::RunLoop::main()->runUntilIdle();
    }
    void drag(gfx::Point from, double dx, bool lift = true) {
        send(ui::PointerEvent::Kind::down, from);
        for (int i = 1; i <= 10; ++i) send(ui::PointerEvent::Kind::move, {from.x + dx * i / 10, from.y});
        if (lift) send(ui::PointerEvent::Kind::up, {from.x + dx, from.y});
    }
};

}  // namespace

TEST(WaveformViewTests, ProgressPaintsAlphasAndRaisesOnlyThePlayedBars) {
    // Bar i starts at 5 i; the position at 100 p.
    struct Case {
        const char* name;
        double progress;
        std::size_t bar;
        double alpha, height;
    };
    const Case cases[] = {
        {"nothing played: bar 0 a dot too", 0, 0, 0.5, 5},
        {"half: bar 9 (45–48) played", 0.5, 9, 1, 5 + 0.8 * 25},
        {"half: bar 10 starts at the position", 0.5, 10, 0.5, 5},
        {"cut by the position: a third played", 0.46, 9, 0.5 + 0.5 / 3, 5 + 0.8 * 25},
        {"all played", 1, 19, 1, 5 + 0.8 * 25},
        {"bar 0 rises as soon as anything plays", 0.001, 0, 0.5 + 0.1 / 3 * 0.5, 5 + 0.8 * 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeWaveform(levels(20, 0.8));
        view->setProgress(c.progress);
        view->updateWaveViews();
        const auto& bar = *view->waveViews().at(c.bar);
        EXPECT_NEAR(bar.alpha(), c.alpha, 1e-9);
        EXPECT_NEAR(bar.frame().height(), c.height, 1e-9);
        EXPECT_NEAR(bar.frame().midY(), 15, 1e-9) << "centred";
        EXPECT_DOUBLE_EQ(bar.frame().minX(), 5.0 * double(c.bar));
    }
}

TEST(WaveformViewTests, LevelsOutsideZeroToOneDrawAsTheNearestEnd) {
    auto view = makeWaveform({-0.3, 1.7, 0.4});
    view->setProgress(1);
    view->updateWaveViews();
    EXPECT_DOUBLE_EQ(view->waveViews()[0]->frame().height(), 5);
    EXPECT_DOUBLE_EQ(view->waveViews()[1]->frame().height(), 30);
    EXPECT_DOUBLE_EQ(view->waveViews()[2]->frame().height(), 5 + 0.4 * 25);
}

TEST(WaveformViewTests, WithoutMinimizingOnlyTheAlphasFollowTheProgress) {
    auto view = makeWaveform({0.2, 0.6, 1.0}, false);
    std::vector<gfx::Rect> before;
    for (const auto& bar : view->waveViews()) before.push_back(bar->frame());
    EXPECT_DOUBLE_EQ(before[1].height(), 5 + 0.6 * 25) << "unplayed bars keep their level's height";
    view->setProgress(0.06);
    view->updateWaveViews();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(view->waveViews()[i]->frame(), before[i]);
    EXPECT_DOUBLE_EQ(view->waveViews()[0]->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->waveViews()[1]->alpha(), 0.5 + 0.5 / 3);
    EXPECT_DOUBLE_EQ(view->waveViews()[2]->alpha(), 0.5);
}

TEST(WaveformViewTests, NewLevelsReuseBarsAddOnlyTheMissingAndRemoveTheSurplus) {
    auto view = makeWaveform({0.1, 0.2, 0.3});
    view->setProgress(1);
    const auto first = view->waveViews();
    ASSERT_EQ(view->subviews().size(), 3u);

    view->setWaves({0.1, 0.2, 0.3});
    EXPECT_EQ(view->waveViews(), first) << "equal levels change nothing";

    view->setWaves({1, 1, 1, 0.5, 0.5});
    ASSERT_EQ(view->waveViews().size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view->waveViews()[i], first[i]);
        EXPECT_DOUBLE_EQ(view->waveViews()[i]->frame().height(), 30) << "re-framed for the new level";
    }
    EXPECT_EQ(view->subviews().size(), 5u);
    EXPECT_DOUBLE_EQ(view->waveViews()[4]->frame().minX(), 20);
    EXPECT_DOUBLE_EQ(view->waveViews()[4]->layer().cornerRadius(), 1.5);

    const auto dropped = view->waveViews()[4];
    view->setWaves(levels(2, 0.5));
    EXPECT_EQ(view->waveViews().size(), 2u);
    EXPECT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(dropped->superview(), nullptr);

    view->setWaves(levels(50, 0.5));
    view->setWaves(levels(21, 0.5));
    EXPECT_EQ(view->subviews().size(), 21u) << "50 replaced by 21 leaves 21 bars";
}

TEST(WaveformViewTests, BothRecognizersAreMadeOnceAndStartDisabled) {
    auto view = makeWaveform({0.5});
    EXPECT_EQ(view->tapGesture(), view->tapGesture());
    EXPECT_EQ(view->gestureRecognizers().size(), 2u);
    EXPECT_FALSE(view->tapGesture()->isEnabled());
    EXPECT_FALSE(view->panGesture()->isEnabled());
}

TEST(WaveformViewTests, ADragSeeksWithinZeroToOneAndReportsEachStep) {
    struct Case {
        const char* name;
        double dx;
        double end;
    };
    // The distance counts from where the drag was recognised: the second 6-point step, 12 points in.
    const Case cases[] = {
        {"the full width right", 200, 1}, {"the full width left", -200, 0}, {"60 points right", 60, 0.74}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveformWindow w;
        w.waveform->panGesture()->setEnabled(true);
        w.waveform->setProgress(0.5);
        w.drag({150, 120}, c.dx, false);
        EXPECT_TRUE(w.waveform->isPanGestureActive());
        w.send(ui::PointerEvent::Kind::up, {150 + c.dx, 120});
        EXPECT_FALSE(w.waveform->isPanGestureActive());
        ASSERT_GE(w.log->events.size(), 3u);
        EXPECT_EQ(w.log->events.front(), "begin 0.500000");
        EXPECT_EQ(w.log->events.back(), "end " + std::to_string(c.end));
        EXPECT_NEAR(w.waveform->progress(), c.end, 1e-9);
        EXPECT_EQ(w.log->events[w.log->events.size() - 2].substr(0, 5), "seek ");
    }
}

TEST(WaveformViewTests, ACancelledDragReportsNoEndAndKeepsTheLastProgress) {
    WaveformWindow w;
    w.waveform->panGesture()->setEnabled(true);
    w.drag({150, 120}, 60, false);
    const double last = w.waveform->progress();
    w.log->events.clear();
    w.waveform->panGesture()->setEnabled(false);  // cancels the drag in progress
    EXPECT_FALSE(w.waveform->isPanGestureActive());
    EXPECT_TRUE(w.log->events.empty());
    EXPECT_DOUBLE_EQ(w.waveform->progress(), last);
}

TEST(WaveformViewTests, ATapReachesTheDelegateOnlyOnceTheOwnerEnablesIt) {
    WaveformWindow w;
    const auto tap = [&] {
        w.send(ui::PointerEvent::Kind::down, {100, 120});
        w.send(ui::PointerEvent::Kind::up, {100, 120});
        w.clock->advance(0.5);
        platform::RunLoop::main()->runUntilIdle();
    };
    tap();
    EXPECT_TRUE(w.log->events.empty());
    w.waveform->tapGesture()->setEnabled(true);
    tap();
    EXPECT_EQ(w.log->events, std::vector<std::string>{"tap"});
}

TEST(WaveformViewTests, TheRecorderEventsVibrateSilentlyButDeletingOnlySounds) {
    struct Sounds : mirevan::HapticSoundsPlayer {
        std::vector<std::string> played;
        void play(const mirevan::HapticEvent::SoundResource& sound) override {
            played.push_back(sound.fileURL.lastPathComponent());
        }
    };
    using Kind = ui::Haptics::Event::Kind;
    struct Case {
        const char* name;
        const mirevan::HapticEvent& event;
        std::optional<Kind> vibration;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"started", mirevan::voiceRecordingStarted(), Kind::impact, {}},
        {"cancelling", mirevan::voiceRecordingCancelling(), Kind::selection, {}},
        {"deleted", mirevan::voiceRecordingDeleted(), std::nullopt, {"object_delete.wav"}},
        {"limit reached", mirevan::voiceRecordingLimitReached(), Kind::notification, {}},
    };
    ui::Haptics::shared().setSupportsHaptics(true);
    mirevan::HapticController controller;
    const auto sounds = std::make_shared<Sounds>();
    controller.setSoundsPlayer(sounds);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Haptics::shared().clear();
        sounds->played.clear();
        controller.play(c.event);
        const auto& vibrations = ui::Haptics::shared().events();
        ASSERT_EQ(vibrations.size(), c.vibration ? 1u : 0u);
        if (c.vibration) {
            EXPECT_EQ(vibrations[0].kind, *c.vibration);
        }
        EXPECT_EQ(sounds->played, c.sounds);
    }
    EXPECT_EQ(mirevan::voiceRecordingCancelling(), mirevan::HapticEvent::selection());
    ui::Haptics::shared().clear();
}
