#include "HostFixture.h"

#include <Reactive/Published.h>

#include <map>
#include <sstream>

using namespace platform::ui;
using namespace platform::ui::testing;
namespace gfx = platform::gfx;

namespace {

// A custom view whose body is a list: its children join the enclosing stack.
struct Pair {
    AnyView body() const;
};

AnyView box(const char* id, std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt) {
    AnyView v = Color::red() | accessibilityIdentifier(id);
    if (w || h) v = v | frame(w, h);
    return v;
}

AnyView Pair::body() const {
    return Group{box("p1"), box("p2")};
}

// A 300 × 300 container at the top-leading corner of the safe area, so expected frames read simply.
AnyView inContainer(AnyView content) {
    return std::move(content) | frame(300, 300) | accessibilityIdentifier("container") |
           frame(FlexibleFrame{.maxWidth = 1e9, .maxHeight = 1e9, .alignment = Alignment::topLeading()});
}

struct LayoutCase {
    const char* name;
    std::function<AnyView()> view;
    const char* id;
    Rect expected;  // relative to the container, or to the window when `inWindow`
    bool inWindow = false;
};

class LayoutTests : public HostFixture, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(LayoutTests, MatchesThePlatformsAnswer) {
    const LayoutCase& c = GetParam();
    host(c.inWindow ? c.view() : inContainer(c.view()));
    Rect origin = c.inWindow ? Rect{} : frameOf("container");
    Rect f = frameOf(c.id).offsetBy(-origin.minX(), -origin.minY());
    EXPECT_EQ(f, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, LayoutTests,
    ::testing::Values(
        LayoutCase{"fixed and flexible share a row",
                   [] {
                       return AnyView(HStack{box("a", 50), box("b")});
                   },
                   "b",
                   {58, 0, 242, 300}},
        LayoutCase{"equal flexible children split evenly",
                   [] {
                       return AnyView(HStack(VerticalAlignment::center, 0.0, {box("a"), box("b"), box("c")}));
                   },
                   "c",
                   {200, 0, 100, 300}},
        LayoutCase{"the least flexible child is served first",
                   [] {
                       return AnyView(
                           HStack(VerticalAlignment::center, 0.0,
                                  {box("a") | frame(FlexibleFrame{.maxWidth = 50}), box("b"), box("c")}));
                   },
                   "b",
                   {50, 0, 125, 300}},
        LayoutCase{"layout priority takes space before the others",
                   [] {
                       return AnyView(HStack(
                           VerticalAlignment::center, 0.0,
                           {box("a") | frame(FlexibleFrame{.minWidth = 40}), box("b") | layoutPriority(1)}));
                   },
                   "b",
                   {40, 0, 260, 300}},
        LayoutCase{"a spacer pushes to the far edge",
                   [] {
                       return AnyView(HStack{box("a", 50, 50), Spacer(), box("b", 50, 50)});
                   },
                   "b",
                   {250, 125, 50, 50}},
        LayoutCase{"a vertical stack with leading alignment and spacing",
                   [] {
                       return AnyView(
                           VStack(HorizontalAlignment::leading, 10.0, {box("a", 100, 20), box("b", 50, 20)}));
                   },
                   "b",
                   {100, 155, 50, 20}},
        LayoutCase{"a vertical spacer with a minimum length",
                   [] {
                       return AnyView(VStack(HorizontalAlignment::center, 0.0,
                                             {box("a", 10, 290), Spacer(20.0), box("b", 10, 10)}));
                   },
                   "b",
                   {145, 300, 10, 10}},
        LayoutCase{"groups and list-bodied views flatten into the stack",
                   [] {
                       return AnyView(HStack(VerticalAlignment::center, 0.0,
                                             {Group{box("a"), box("b")}, Pair{}, box("c")}));
                   },
                   "c",
                   {240, 0, 60, 300}},
        LayoutCase{
            "a z-stack aligns to the bottom trailing corner",
            [] {
                return AnyView(ZStack(Alignment::bottomTrailing(), {box("a", 100, 100), box("b", 20, 30)}));
            },
            "b",
            {180, 170, 20, 30}}));

INSTANTIATE_TEST_SUITE_P(
    Frames, LayoutTests,
    ::testing::Values(
        LayoutCase{
            "a fixed frame centres its content", [] { return box("a", 100, 50); }, "a", {100, 125, 100, 50}},
        LayoutCase{"a maximum width clamps a flexible child",
                   [] { return box("a") | frame(FlexibleFrame{.maxWidth = 100}); },
                   "a",
                   {100, 0, 100, 300}},
        LayoutCase{
            "a minimum width beyond the offer overflows",
            [] { return box("a") | frame(FlexibleFrame{.minWidth = 400}) | accessibilityIdentifier("f"); },
            "f",
            {-50, 0, 400, 300}},
        LayoutCase{"an infinite maximum width with leading alignment",
                   [] {
                       return box("a", 40, 40) |
                              frame(FlexibleFrame{.maxWidth = 1e9, .alignment = Alignment::leading()});
                   },
                   "a",
                   {0, 130, 40, 40}},
        LayoutCase{"an ideal size is used when nothing is offered",
                   [] {
                       return box("a") | frame(FlexibleFrame{.idealWidth = 70, .maxWidth = 200}) |
                              fixedSize(true, false);
                   },
                   "a",
                   {115, 0, 70, 300}},
        LayoutCase{"padding shrinks the offer and grows the result",
                   [] {
                       return box("a") | padding(EdgeInsets{10, 20, 30, 40});
                   },
                   "a",
                   {20, 10, 240, 260}},
        LayoutCase{"negative padding grows the content past the frame",
                   [] { return box("a") | padding(-10) | frame(100, 100); },
                   "a",
                   {90, 90, 120, 120}},
        LayoutCase{"aspect ratio fits inside the offer",
                   [] { return box("a") | aspectRatio(2.0, ContentMode::fit); },
                   "a",
                   {0, 75, 300, 150}},
        LayoutCase{"aspect ratio fills the offer",
                   [] { return box("a") | aspectRatio(2.0, ContentMode::fill); },
                   "a",
                   {-150, 0, 600, 300}},
        LayoutCase{
            "an overlay is aligned over the content",
            [] { return box("base", 100, 100) | overlay(box("badge", 20, 20), Alignment::topTrailing()); },
            "badge",
            {180, 100, 20, 20}},
        LayoutCase{"a background takes the content's size",
                   [] { return box("a", 60, 40) | padding(5) | background(box("bg")); },
                   "bg",
                   {115, 125, 70, 50}},
        LayoutCase{"offset moves the drawing, not the layout",
                   [] {
                       return AnyView(VStack(HorizontalAlignment::center, 0.0,
                                             {box("a", 10, 10) | offset(5, 7), box("b", 10, 10)}));
                   },
                   "b",
                   {145, 150, 10, 10}},
        LayoutCase{"position places the centre",
                   [] { return box("a", 20, 20) | position(30, 40); },
                   "a",
                   {20, 30, 20, 20}}));

INSTANTIATE_TEST_SUITE_P(
    SafeArea, LayoutTests,
    ::testing::Values(
        LayoutCase{"content sits in the safe area", [] { return box("a"); }, "a", {0, 47, 390, 763}, true},
        LayoutCase{"ignoring the safe area fills the window",
                   [] { return box("a") | ignoresSafeArea(); },
                   "a",
                   {0, 0, 390, 844},
                   true},
        LayoutCase{"ignoring the top edge only",
                   [] { return box("a") | ignoresSafeArea(SafeAreaRegions::all, Edge::top); },
                   "a",
                   {0, 0, 390, 810},
                   true},
        LayoutCase{"a view away from the edges does not grow",
                   [] {
                       return AnyView(VStack{Spacer(), box("a", 50, 51) | ignoresSafeArea(), Spacer()});
                   },
                   "a",
                   {170, 403, 50, 51},
                   true},
        LayoutCase{"a top inset moves the content below the bar",
                   [] { return box("a") | safeAreaInset(Edge::top, box("bar") | frame(std::nullopt, 44.0)); },
                   "a",
                   {0, 91, 390, 719},
                   true},
        LayoutCase{"the bar of a top inset sits at the top of the safe area",
                   [] { return box("a") | safeAreaInset(Edge::top, box("bar") | frame(std::nullopt, 44.0)); },
                   "bar",
                   {0, 47, 390, 44},
                   true},
        LayoutCase{"content under a top inset may still extend to the window's edge",
                   [] {
                       return box("a") | ignoresSafeArea() |
                              safeAreaInset(Edge::top, box("bar") | frame(std::nullopt, 44.0));
                   },
                   "a",
                   {0, 0, 390, 844},
                   true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HostFixture, KeyboardRegionCanBeIgnoredSeparately) {
    window.setKeyboardHeight(300);
    host(box("a") | ignoresSafeArea(SafeAreaRegions::keyboard));
    EXPECT_EQ(frameOf("a"), Rect(0, 47, 390, 763));  // under the keyboard, above the home indicator

    host(VStack(HorizontalAlignment::center, 0.0,
                {box("top", std::nullopt, 100), box("b") | ignoresSafeArea(SafeAreaRegions::container)}));
    EXPECT_EQ(frameOf("b").maxY(), 544);  // the keyboard still holds it up
    window.setKeyboardHeight(0);
    driver().advance(Keyboard::kAnimationDuration);  // views follow the keyboard along its animation
    EXPECT_EQ(frameOf("b").maxY(), 844);
}

TEST_F(HostFixture, GeometryReaderReportsSizeInsetsAndNamedSpaces) {
    std::optional<GeometryProxy> outer, inner, ignoring;
    host(GeometryReader([&](const GeometryProxy& p) {
             outer = p;
             return AnyView(VStack{Spacer(), GeometryReader([&](const GeometryProxy& q) {
                                                 inner = q;
                                                 return AnyView(EmptyView{});
                                             }) | frame(100, 100) |
                                                 padding(EdgeInsets{0, 0, 10, 0})});
         }) |
         coordinateSpace("screen"));
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->size, (Size{390, 763}));
    EXPECT_EQ(outer->safeAreaInsets, (EdgeInsets{47, 0, 34, 0}));
    // The reader's content sits at its top-leading corner.
    EXPECT_EQ(inner->frame(coordinate::global()), Rect(0, 700, 100, 100));
    EXPECT_EQ(inner->frame(coordinate::named("screen")), Rect(0, 653, 100, 100));
    EXPECT_EQ(inner->frame(coordinate::local()), Rect(0, 0, 100, 100));
    EXPECT_EQ(inner->safeAreaInsets, EdgeInsets{});

    host(GeometryReader([&](const GeometryProxy& p) {
             ignoring = p;
             return AnyView(EmptyView{});
         }) |
         ignoresSafeArea(SafeAreaRegions::container));
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->size, (Size{390, 844}));
    EXPECT_EQ(ignoring->safeAreaInsets, EdgeInsets{});  // only the respected regions count
}

TEST_F(HostFixture, TextReportsTheWidthItsLinesUseAndWrapsWhenNarrow) {
    gfx::TextLayoutOptions options;
    options.font = gfx::Font::system(17);
    double natural = gfx::TextLayout("Hello there", options).size().width;
    host(VStack{Text("Hello there") | accessibilityIdentifier("t"),
                Text("Hello there, this is a long line that wraps") | accessibilityIdentifier("w") |
                    frame(120, std::nullopt),
                HStack{Text("Left") | accessibilityIdentifier("l"), Spacer()},
                Text("Hello there, this is a long line that wraps") | lineLimit(1) |
                    accessibilityIdentifier("one") | frame(120, std::nullopt)});
    EXPECT_NEAR(frameOf("t").width(), natural, 0.34);
    EXPECT_LE(frameOf("w").width(), 120);
    EXPECT_GT(frameOf("w").height(), 3 * gfx::Font::system(17).metrics().lineHeight - 1);
    EXPECT_EQ(frameOf("l").minX(), 0);
    EXPECT_LT(frameOf("one").height(), 1.5 * gfx::Font::system(17).metrics().lineHeight);
    // Frames snap to the display's pixels.
    for (const char* id : {"t", "w", "l"}) {
        Rect f = frameOf(id);
        EXPECT_DOUBLE_EQ(std::round(f.minY() * 3) / 3, f.minY());
        EXPECT_DOUBLE_EQ(std::round(f.height() * 3) / 3, f.height());
    }
}

TEST_F(HostFixture, FixedSizeTextIgnoresANarrowFrame) {
    host(HStack{Text("A fairly long label") | fixedSize() | accessibilityIdentifier("t") | frame(40, 40)});
    EXPECT_GT(frameOf("t").width(), 100);
    EXPECT_NEAR(frameOf("t").midX(), 195, 0.34);
}

namespace {

struct Feed : platform::ObservableObject {
    platform::Published<std::vector<int>> items{this, {1, 2, 3, 4}};
    platform::Published<std::map<int, int>> likes{this, {}};
    platform::Published<bool> banner{this, false};
    platform::Published<double> fontSize{this, 15};
};

struct FeedRow {
    int item;
    int likes;
    AnyView body() const {
        return HStack{Text("Item " + std::to_string(item)), Spacer(),
                      Text(std::to_string(likes)) | accessibilityIdentifier("likes" + std::to_string(item))} |
               padding(8) | background(Color::white()) |
               accessibilityIdentifier("row" + std::to_string(item));
    }
    friend bool operator==(const FeedRow&, const FeedRow&) = default;
};

struct FeedScreen {
    ObservedObject<Feed> feed;
    AnyView body() const {
        std::map<int, int> likes = feed->likes;
        return VStack(HorizontalAlignment::leading, 4.0,
                      {when(feed->banner,
                            Text("New messages") | padding(12) | accessibilityIdentifier("banner")),
                       ForEach(feed->items.value(),
                               [likes](int i) {
                                   return FeedRow{i, likes.count(i) ? likes.at(i) : 0};
                               })}) |
               font(gfx::Font::system(feed->fontSize));
    }
};

// Identifier, frame and text of every node, indented by depth.
std::string outline(const Node& n, int depth = 0) {
    std::ostringstream out;
    out << std::string(std::size_t(depth) * 2, ' ') << n.accessibilityIdentifier << " (" << n.frame.minX()
        << ", " << n.frame.minY() << ", " << n.frame.width() << " x " << n.frame.height() << ") '"
        << TestDriver::ownText(n) << "'\n";
    for (const auto& c : n.children()) out << outline(*c, depth + 1);
    return out.str();
}

}  // namespace

// A host lays out and writes only what changed; what it shows is what a new host shows for the same
// model, and a row nothing touched keeps its nodes.
TEST_F(HostFixture, UpdatesWriteTheTreeANewHostWould) {
    auto feed = std::make_shared<Feed>();
    host(FeedScreen{feed});
    struct Step {
        const char* name;
        std::function<void()> change;
        bool keepsFirstRow;
    };
    const Step steps[] = {
        {"a row's count grows",
         [&] {
             feed->likes = std::map<int, int>{{3, 1200}};
         },
         true},
        {"a row comes in above others",
         [&] {
             feed->items = std::vector<int>{1, 5, 2, 3, 4};
         },
         false},
        {"a banner shows above the rows", [&] { feed->banner = true; }, false},
        {"the font grows", [&] { feed->fontSize = 20; }, false},
        {"a row goes",
         [&] {
             feed->items = std::vector<int>{1, 2, 4};
         },
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Node* firstRow = driver().find("row1");
        step.change();
        settle();
        Window fresh;
        ViewHost freshHost(fresh, FeedScreen{feed});
        EXPECT_EQ(outline(*window.root()), outline(*fresh.root()));
        if (step.keepsFirstRow) {
            EXPECT_EQ(driver().find("row1"), firstRow);
        }
    }
}
