#include "HostFixture.h"

#include <UI/Anchor.h>

#include <map>

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

struct MarkedFramesKey {
    using Value = std::map<std::string, RectAnchor>;
    static Value defaultValue() { return {}; }
    static void reduce(Value& value, Value next) {
        for (auto& [k, v] : next) value[k] = v;
    }
};

Modifier marked(std::string name) {
    return anchorPreference<MarkedFramesKey>([name](const RectAnchor& a) {
        return MarkedFramesKey::Value{{name, a}};
    });
}

// Draws a box over every published frame, resolved in the overlay's own coordinates.
AnyView markers(const MarkedFramesKey::Value& frames) {
    return GeometryReader([frames](const GeometryProxy& g) -> AnyView {
        std::vector<AnyView> boxes;
        for (const auto& [name, anchor] : frames) {
            Rect r = resolve(g, anchor);
            boxes.push_back(AnyView(Color::clear()) | frame(r.width(), r.height()) |
                            accessibilityIdentifier("marker." + name) | offset(r.minX(), r.minY()));
        }
        return ZStack(Alignment::topLeading(), std::move(boxes));
    });
}

struct MovingItems {
    State<double> gap{10};
    AnyView body() const {
        return VStack(
                   HorizontalAlignment::leading, *gap,
                   {Text("first") | accessibilityIdentifier("first") | marked("first"),
                    Text("second") | padding(8) | accessibilityIdentifier("second") | marked("second"),
                    Button(Text("wider"), [gap = gap] { gap.set(60); }) | accessibilityIdentifier("wider")}) |
               padding(EdgeInsets{30, 40, 0, 0}) | overlayPreferenceValue<MarkedFramesKey>(markers);
    }
};

TEST_F(HostFixture, AnchorsResolveInTheReadersSpaceAndFollowTheirViews) {
    host(MovingItems{});
    for (const char* name : {"first", "second"})
        EXPECT_EQ(frameOf(std::string("marker.") + name), frameOf(name)) << name;

    driver().tap("wider");
    settle();
    EXPECT_EQ(frameOf("marker.second"), frameOf("second"));
    EXPECT_GT(frameOf("second").minY() - frameOf("first").maxY(), 59);
}

TEST_F(HostFixture, AnAnchorIsFoldedAfterWhatItsContentPublished) {
    host(VStack{Text("inner") | marked("a") | padding(20) | marked("a")} |
         overlayPreferenceValue<MarkedFramesKey>(markers));
    // The outer, padded view published last and wins the shared name.
    EXPECT_GT(frameOf("marker.a").height(), 40);
}

}  // namespace
