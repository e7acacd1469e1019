#include "HostFixture.h"

#include <UI/Gesture.h>

namespace platform::ui {
namespace {

using testing::HostFixture;
using Kind = PointerEvent::Kind;

Modifier both(Modifier a, Modifier b) {
    return Modifier([a, b](AnyView v) { return b(a(std::move(v))); });
}

class GestureTest : public HostFixture {
protected:
    // A 200 × 200 square at the top of the safe area, inside a full-screen background.
    void hostSquare(Modifier inner, Modifier outer = Modifier([](AnyView v) { return v; })) {
        host(AnyView(VStack(
                 {Color(gfx::Color::red()) | frame(200, 200) | inner | accessibilityIdentifier("square"),
                  Spacer()})) |
             frame(FlexibleFrame{.maxWidth = 1e9, .maxHeight = 1e9}) |
             background(Color(gfx::Color::white())) | outer);
    }
    Point center() { return {frameOf("square").midX(), frameOf("square").midY()}; }
};

TEST_F(GestureTest, DragStartsPastMinimumDistanceAndReportsMotion) {
    std::vector<DragGesture::Value> changes;
    std::optional<DragGesture::Value> end;
    auto drag = share(
        DragGesture(20).onChanged([&](auto& v) { changes.push_back(v); }).onEnded([&](auto& v) { end = v; }));
    hostSquare(gesture(drag));
    Point c = center();
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::move, c + Point{15, 0});
    EXPECT_TRUE(changes.empty()) << "below the minimum distance";
    driver().advance(0.05);
    driver().pointer(Kind::move, c + Point{25, 0});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].translation, (Size{25, 0}));
    EXPECT_EQ(changes[0].startLocation, c);
    driver().advance(0.05);
    driver().pointer(Kind::move, c + Point{75, 0});
    driver().pointer(Kind::up, c + Point{75, 0});
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->velocity.width, 750, 1);  // 75 points in the last 0.1 s
    EXPECT_NEAR(end->predictedEndTranslation.width, 75 + 750 * 0.499, 1);
    EXPECT_EQ(drag->state(), GestureRecognizer::State::possible) << "reset when the sequence ended";
}

TEST_F(GestureTest, DragPausedBeforeReleaseHasNoVelocity) {
    std::optional<DragGesture::Value> end;
    hostSquare(gesture(share(DragGesture().onEnded([&](auto& v) { end = v; }))));
    Point c = center();
    driver().drag(c, c + Point{0, 60});
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::move, c + Point{0, 60});
    driver().advance(0.5);
    driver().pointer(Kind::up, c + Point{0, 60});
    ASSERT_TRUE(end);
    EXPECT_EQ(end->velocity, (Size{0, 0}));
    EXPECT_EQ(end->predictedEndTranslation, (Size{0, 60}));
}

TEST_F(GestureTest, GestureStateResetsOnEndAndOnCancel) {
    State<double> offset{0};
    std::vector<double> seen;
    auto drag = std::make_shared<DragGesture>(0);
    drag->updating<double>(offset.binding(), 0, [&](const DragGesture::Value& v, double& o) {
        o = v.translation.height;
        seen.push_back(o);
    });
    hostSquare(gesture(drag));
    Point c = center();
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::move, c + Point{0, 30});
    EXPECT_EQ(offset.get(), 30);
    driver().pointer(Kind::up, c + Point{0, 30});
    EXPECT_EQ(offset.get(), 0);
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::move, c + Point{0, 40});
    driver().pointer(Kind::cancel, c + Point{0, 40});
    EXPECT_EQ(offset.get(), 0);
    EXPECT_EQ(seen, (std::vector<double>{0, 30, 0, 40}));
}

TEST_F(GestureTest, TapsCountAndLimits) {
    struct Case {
        const char* name;
        int count;
        std::vector<std::pair<double, Point>> presses;  // delay before the press, offset from the centre
        double holdMovement;
        int expected;
    };
    const Case cases[] = {
        {"single", 1, {{0, {0, 0}}}, 0, 1},
        {"moved too far", 1, {{0, {0, 0}}}, 11, 0},
        {"double", 2, {{0, {0, 0}}, {0.2, {3, 3}}}, 0, 1},
        {"double too slow", 2, {{0, {0, 0}}, {0.4, {0, 0}}}, 0, 0},
        {"double too far apart", 2, {{0, {0, 0}}, {0.1, {30, 0}}}, 0, 0},
        {"one of two", 2, {{0, {0, 0}}}, 0, 0},
    };
    for (const auto& tc : cases) {
        int taps = 0;
        hostSquare(gesture(std::make_shared<TapGesture>(tc.count, [&] { ++taps; })));
        Point c = center();
        for (auto& [delay, at] : tc.presses) {
            driver().advance(delay);
            driver().pointer(Kind::down, c + at);
            driver().pointer(Kind::move, c + at + Point{tc.holdMovement, 0});
            driver().pointer(Kind::up, c + at + Point{tc.holdMovement, 0});
        }
        driver().advance(1);
        EXPECT_EQ(taps, tc.expected) << tc.name;
    }
}

TEST_F(GestureTest, LongPressNeedsItsDurationWithoutMoving) {
    int pressed = 0;
    std::vector<bool> pressing;
    hostSquare(gesture(std::make_shared<LongPressGesture>(
        0.5, 10, [&] { ++pressed; }, [&](bool p) { pressing.push_back(p); })));
    Point c = center();
    driver().pointer(Kind::down, c);
    driver().advance(0.4);
    driver().pointer(Kind::up, c);
    EXPECT_EQ(pressed, 0);
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::move, c + Point{12, 0});
    driver().advance(1);
    EXPECT_EQ(pressed, 0);
    driver().pointer(Kind::up, c);
    driver().pointer(Kind::down, c);
    driver().advance(0.5);
    EXPECT_EQ(pressed, 1) << "fires while still held";
    driver().pointer(Kind::up, c);
    EXPECT_EQ(pressing, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(GestureTest, ArbitrationBetweenNestedViews) {
    int inner = 0, outer = 0;
    // Innermost wins by default.
    hostSquare(onTapGesture([&] { ++inner; }), onTapGesture([&] { ++outer; }));
    driver().pointer(Kind::down, center());
    driver().pointer(Kind::up, center());
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    // A high-priority gesture outside goes first.
    hostSquare(onTapGesture([&] { ++inner; }),
               highPriorityGesture(std::make_shared<TapGesture>(1, [&] { ++outer; })));
    driver().pointer(Kind::down, center());
    driver().pointer(Kind::up, center());
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
    // A simultaneous one runs alongside.
    hostSquare(onTapGesture([&] { ++inner; }),
               simultaneousGesture(std::make_shared<TapGesture>(1, [&] { ++outer; })));
    driver().pointer(Kind::down, center());
    driver().pointer(Kind::up, center());
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 2);
    // An outer drag takes over from an inner tap once the finger moves.
    int drags = 0;
    hostSquare(onTapGesture([&] { ++inner; }),
               gesture(share(DragGesture().onEnded([&](auto&) { ++drags; }))));
    driver().drag(center(), center() + Point{0, 50});
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(drags, 1);
}

TEST_F(GestureTest, ExclusiveSingleTapWaitsForDoubleToFail) {
    int singles = 0, doubles = 0;
    auto both = std::make_shared<ExclusiveGesture>(std::make_shared<TapGesture>(2, [&] { ++doubles; }),
                                                   std::make_shared<TapGesture>(1, [&] { ++singles; }));
    hostSquare(gesture(both));
    Point c = center();
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::up, c);
    EXPECT_EQ(singles, 0) << "held while a second tap may come";
    driver().advance(0.1);
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::up, c);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);
    driver().advance(1);
    driver().pointer(Kind::down, c);
    driver().pointer(Kind::up, c);
    driver().advance(TapGesture::kMaximumInterval + 0.01);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(GestureTest, MagnificationFollowsTwoPointers) {
    std::vector<double> scales;
    double ended = 0;
    hostSquare(gesture(
        share(MagnificationGesture().onChanged([&](double s) { scales.push_back(s); }).onEnded([&](double s) {
            ended = s;
        }))));
    Point c = center();
    driver().pointer(Kind::down, c - Point{20, 0}, 1);
    driver().pointer(Kind::down, c + Point{20, 0}, 2);
    driver().pointer(Kind::move, c + Point{60, 0}, 2);
    driver().pointer(Kind::up, c + Point{60, 0}, 2);
    driver().pointer(Kind::up, c - Point{20, 0}, 1);
    EXPECT_EQ(scales, (std::vector<double>{2}));
    EXPECT_EQ(ended, 2);
}

TEST_F(GestureTest, HitTestingHonoursContentShapeAndDisabling) {
    int taps = 0;
    // Only the left half takes touches.
    hostSquare(both(onTapGesture([&] { ++taps; }), contentShape([](const Rect& r) {
                        return gfx::Path::rect({0, 0, r.width() / 2, r.height()});
                    })));
    Rect f = frameOf("square");
    driver().pointer(Kind::down, {f.minX() + 150, f.midY()});
    driver().pointer(Kind::up, {f.minX() + 150, f.midY()});
    driver().pointer(Kind::down, {f.minX() + 50, f.midY()});
    driver().pointer(Kind::up, {f.minX() + 50, f.midY()});
    EXPECT_EQ(taps, 1);
    for (auto off : {allowsHitTesting(false), disabled(true)}) {
        hostSquare(both(onTapGesture([&] { ++taps; }), off));
        driver().pointer(Kind::down, center());
        driver().pointer(Kind::up, center());
    }
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace platform::ui
