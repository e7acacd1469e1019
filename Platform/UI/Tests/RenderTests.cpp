#include "HostFixture.h"

#include <Reactive/Published.h>

#include <cstring>
#include <filesystem>

using namespace platform::ui;
using namespace platform::ui::testing;
namespace gfx = platform::gfx;

namespace {

// Snapshots go next to the test binary, to be looked at by eye; the assertions check only colours
// away from text, which do not depend on the installed font version.
std::filesystem::path snapshot(const char* name) {
    auto dir = std::filesystem::current_path() / "ui-snapshots";
    std::filesystem::create_directories(dir);
    return dir / name;
}

gfx::Color at(const gfx::Image& image, Point p) {
    return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
}

AnyView card(std::function<void()> onTap) {
    return VStack(HorizontalAlignment::leading, 6.0,
                  {Text("Daily streak") | font(gfx::Font::system(17, gfx::FontWeight::semibold)) |
                       foregroundColor(gfx::Color::white()),
                   Text("Seven days in a row. Keep talking to keep it going!") | font(gfx::Font::system(14)) |
                       foregroundColor(gfx::Color::white().opacity(0.7))}) |
           padding(16) | frame(FlexibleFrame{.maxWidth = 1e9, .alignment = Alignment::leading()}) |
           background(
               RoundedRectangle(20, gfx::RoundedCornerStyle::continuous).fill(gfx::Color::hex(0x2B2D42))) |
           shadow({gfx::Color::black().opacity(0.3), 8, 0, 4}) | onTapGesture(std::move(onTap)) |
           accessibilityIdentifier("card") | padding(EdgeInsets{0, 20, 0, 20});
}

}  // namespace

TEST_F(HostFixture, RendersACardWithTextShapesAndShadow) {
    int taps = 0;
    gfx::LinearGradient across{
        gfx::Gradient::evenly({gfx::Color::red(), gfx::Color::blue()}), {0, 0.5}, {1, 0.5}};
    host(ZStack{Color::hex(0xF4F1DE) | ignoresSafeArea(),
                VStack{card([&] { ++taps; }),
                       Circle().fill(across) | frame(80, 80) | accessibilityIdentifier("dot")}});
    gfx::Image image = window.render();
    ASSERT_EQ(image.pixelWidth(), 1170);
    ASSERT_EQ(image.pixelHeight(), 2532);
    EXPECT_TRUE(image.writePNG(snapshot("card.png")));

    Rect cardFrame = driver().frame("card");
    EXPECT_EQ(at(image, {2, 2}).rgba8(),
              gfx::Color::hex(0xF4F1DE).rgba8());  // background under the status bar
    EXPECT_EQ(at(image, {cardFrame.maxX() - 4, cardFrame.midY()}).rgba8(), gfx::Color::hex(0x2B2D42).rgba8());
    EXPECT_NE(at(image, {cardFrame.minX() + 1, cardFrame.minY() + 1}).rgba8(),
              gfx::Color::hex(0x2B2D42).rgba8());  // corner
    gfx::Color belowCard = at(image, {cardFrame.midX(), cardFrame.maxY() + 3});
    EXPECT_LT(belowCard.r, gfx::Color::hex(0xF4F1DE).r - 0.05);  // the shadow falls below the card
    Rect dot = driver().frame("dot");
    gfx::Color left = at(image, {dot.minX() + 10, dot.midY()}),
               right = at(image, {dot.maxX() - 10, dot.midY()});
    EXPECT_GT(left.r, left.b);
    EXPECT_GT(right.b, right.r);
    EXPECT_EQ(at(image, {dot.maxX() - 1, dot.maxY() - 1}).rgba8(),
              gfx::Color::hex(0xF4F1DE).rgba8());  // outside the circle

    // Text is drawn where it is laid out: the title's first character box holds ink.
    Node* title = driver().findText("Daily streak");
    ASSERT_TRUE(title);
    auto layout = std::get<TextContent>(title->content).layout;
    Rect glyph = layout->characterRect(0).offsetBy(title->frameInRoot().minX(), title->frameInRoot().minY());
    bool ink = false;
    for (double y = glyph.minY(); y < glyph.maxY(); y += 1.0 / 3)
        for (double x = glyph.minX(); x < glyph.maxX(); x += 1.0 / 3)
            if (at(image, {x, y}).r > 0.8) ink = true;
    EXPECT_TRUE(ink);

    // The tap area is the card, not the spacing around it.
    EXPECT_FALSE(driver().tap(Point{cardFrame.minX() - 10, cardFrame.midY()}));
    EXPECT_TRUE(driver().tap("card"));
    EXPECT_EQ(taps, 1);
}

TEST_F(HostFixture, RendersOpacityClipsMasksAndBackdropBlur) {
    host(ZStack{
        HStack(VerticalAlignment::center, 0.0, {Color::white(), Color::black()}) | ignoresSafeArea(),
        Color::red() | frame(200, 200) | opacity(0.5) | accessibilityIdentifier("faded") | offset(0, -250),
        Color::clear() | frame(200, 100) | backdropBlur(12, gfx::Color::blue().opacity(0.2)) |
            cornerRadius(16) | accessibilityIdentifier("glass"),
        Color::green() | frame(200, 100) | mask(Circle()) | accessibilityIdentifier("masked") |
            offset(0, 250)});
    gfx::Image image = window.render();
    EXPECT_TRUE(image.writePNG(snapshot("effects.png")));

    Rect faded = driver().frame("faded");
    gfx::Color halfRed = at(image, {faded.minX() + 20, faded.midY()});
    EXPECT_NEAR(halfRed.g, 0.5 * gfx::Color::red().g + 0.5, 0.02);  // red at half opacity over white
    Rect glass = driver().frame("glass");
    gfx::Color blurred = at(image, {glass.midX(), glass.midY()});
    EXPECT_GT(blurred.g, 0.2);  // the white and black halves run into each other
    EXPECT_LT(blurred.g, 0.8);
    EXPECT_GT(blurred.b, blurred.r);  // tinted
    Rect masked = driver().frame("masked");
    EXPECT_EQ(at(image, {masked.midX(), masked.midY()}).rgba8(), gfx::Color::green().rgba8());
    EXPECT_NE(at(image, {masked.minX() + 5, masked.minY() + 5}).rgba8(), gfx::Color::green().rgba8());
}

// A frosted pane inside a layer (a mask, a fade) still blurs the screen behind it, not the layer's
// own empty surface.
TEST_F(HostFixture, ABackdropBlurInsideAMaskOrAFadeBlursWhatLiesBehindTheLayer) {
    host(ZStack{HStack(VerticalAlignment::center, 0.0, {Color::white(), Color::black()}) | ignoresSafeArea(),
                Color::clear() | frame(200, 100) | backdropBlur(12) | mask(Rectangle()) |
                    accessibilityIdentifier("masked") | offset(0, -150),
                Color::clear() | frame(200, 100) | backdropBlur(12) | opacity(0.99) |
                    accessibilityIdentifier("faded") | offset(0, 150)});
    gfx::Image image = window.render();
    for (const char* pane : {"masked", "faded"}) {
        Rect frame = driver().frame(pane);
        gfx::Color justRight = at(image, {frame.midX() + 3, frame.midY()});  // black, unblurred
        EXPECT_GT(justRight.g, 0.15) << pane;
        EXPECT_LT(justRight.g, 0.6) << pane;
    }
}

TEST_F(HostFixture, ImagesKeepTheirSizeUnlessResizableAndTemplatesTakeTheForeground) {
    gfx::Image picture(30, 15, 3);  // 10 × 5 points
    picture.fill(gfx::Color::red());
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) picture.setPixel(x, y, gfx::Color::clear());  // left half transparent
    host(VStack{Image(picture) | accessibilityIdentifier("natural"),
                Image(picture).resizable() | frame(100, 50) | accessibilityIdentifier("stretched"),
                Image(picture).resizable().renderingMode(ImageRenderingMode::template_) |
                    aspectRatio(std::nullopt) | frame(40, 40) | foregroundColor(gfx::Color::blue()) |
                    accessibilityIdentifier("tinted")});
    EXPECT_EQ(driver().frame("natural").size, (Size{10, 5}));
    EXPECT_EQ(driver().frame("stretched").size, (Size{100, 50}));
    gfx::Image image = window.render();
    Rect tinted = driver().frame("tinted");
    EXPECT_EQ(at(image, {tinted.maxX() - 3, tinted.midY()}).rgba8(), gfx::Color::blue().rgba8());
    EXPECT_EQ(at(image, {tinted.minX() + 3, tinted.midY()}).rgba8(),
              gfx::Color::white().rgba8());  // transparent half
    Rect stretched = driver().frame("stretched");
    EXPECT_EQ(at(image, {stretched.maxX() - 10, stretched.midY()}).rgba8(), gfx::Color::red().rgba8());
}

TEST_F(HostFixture, BackgroundsReachingFarPastTheEdgesAreTrimmedByAMask) {
    // Popups stretch a background 10000 points past their edges and trim it with a mask later.
    host(Color::clear() | frame(100, 100) | background(Color::black() | padding(-10000)) |
         mask(RoundedRectangle(20).fill(gfx::Color::black()) | padding(-30)) |
         accessibilityIdentifier("popup"));
    gfx::Image image = window.render();
    Rect popup = driver().frame("popup");
    EXPECT_EQ(at(image, {popup.minX() - 20, popup.midY()}).rgba8(), 0x000000FFu);  // within the mask's reach
    EXPECT_EQ(at(image, {popup.minX() - 40, popup.midY()}).rgba8(), 0xFFFFFFFFu);  // trimmed
    EXPECT_EQ(at(image, {2, 2}).rgba8(), 0xFFFFFFFFu);
}

namespace {

struct Conversation : platform::ObservableObject {
    platform::Published<double> t{this, 0};
};

// Bubbles with gradients and shadows; as `t` goes 0 → 1 the third one grows and recolours (pushing
// those below), one fades, and a blurred bar slides up over the bubbles.
struct ConversationScreen {
    platform::ui::ObservedObject<Conversation> model;
    AnyView body() const {
        double t = model->t;
        std::vector<AnyView> bubbles;
        for (int i = 0; i < 6; ++i) {
            bool own = i % 2 == 1;
            gfx::LinearGradient fill{
                gfx::Gradient::evenly({gfx::Color::hex(own ? 0x7B5CFA : 0x2E2F3A),
                                       gfx::Color::hex(i == 2 && t > 0 ? 0xFF8A3D : 0x4B8BFF)}),
                {0, 0},
                {1, 1}};
            bubbles.push_back(
                Text("Bubble " + std::to_string(i)) | foregroundColor(gfx::Color::white()) |
                frame(200, 50 + (i == 2 ? 60 * t : 0)) | background(RoundedRectangle(16).fill(fill)) |
                shadow({gfx::Color::black().opacity(0.4), 6, 0, 3}) | opacity(i == 4 ? 1 - t / 2 : 1) |
                frame(FlexibleFrame{.maxWidth = 1e9,
                                    .alignment = own ? Alignment::trailing() : Alignment::leading()}));
        }
        return ZStack(Alignment::bottom(),
                      {VStack(HorizontalAlignment::center, 10.0, bubbles) | padding(16) |
                           frame(FlexibleFrame{
                               .maxWidth = 1e9, .maxHeight = 1e9, .alignment = Alignment::top()}),
                       Color::clear() | frame(std::nullopt, 80) |
                           backdropBlur(8, gfx::Color::white().opacity(0.2)) | offset(0, -200 * t)}) |
               background(Color::hex(0xF4F1DE) | ignoresSafeArea());
    }
};

std::size_t differingPixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return std::size_t(-1);
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size_t(a.pixelWidth()) * std::size_t(a.pixelHeight()); ++i)
        n += a.data()[i] != b.data()[i];
    return n;
}

}  // namespace

// Drawing only what changed gives, frame after frame, the pixels of drawing everything.
TEST_F(HostFixture, RedrawingTheDamagedAreasMatchesAFullDrawing) {
    auto model = std::make_shared<Conversation>();
    host(ConversationScreen{model});
    EXPECT_EQ(differingPixels(window.render(), window.renderInFull()), 0u);
    withAnimation(Animation::easeInOut(1), [&] { model->t = 1; });
    settle();
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        clock->advance(0.15);
        gfx::Image damaged = window.render();
        EXPECT_EQ(differingPixels(damaged, window.renderInFull()), 0u);
    }
    EXPECT_TRUE(window.render().writePNG(snapshot("damaged-redraw.png")));
}

// Shadows and texts drawn again from what earlier frames kept match a tree drawn for the first time.
TEST_F(HostFixture, DrawingsKeptFromEarlierFramesMatchAFreshTree) {
    auto model = std::make_shared<Conversation>();
    host(ConversationScreen{model});
    window.render();
    withAnimation(Animation::easeInOut(1), [&] { model->t = 1; });
    settle();
    for (int frame = 0; frame < 8; ++frame) {
        clock->advance(0.15);
        window.render();
    }
    Window fresh;
    ViewHost freshHost(fresh, ConversationScreen{model});
    EXPECT_EQ(differingPixels(window.render(), fresh.renderInFull()), 0u);
}
