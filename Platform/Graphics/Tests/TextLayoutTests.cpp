#include <Graphics/Painter.h>
#include <Graphics/TextLayout.h>

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(TextLayoutTests, FontMetricsComeFromTheInstalledFont) {
    FontMetrics m = Font::system(20).metrics();
    EXPECT_GT(m.ascender, 10);
    EXPECT_LT(m.descender, 0);
    EXPECT_GE(m.lineHeight, m.ascender - m.descender - 0.01);
    EXPECT_GT(m.xHeight, 5);
    EXPECT_LT(m.xHeight, m.capHeight);
    EXPECT_LT(m.capHeight, m.ascender);
    FontMetrics doubled = Font::system(40).metrics();
    EXPECT_NEAR(doubled.lineHeight, 2 * m.lineHeight, 0.5);
}

TEST(TextLayoutTests, WrapsLimitsAndTruncates) {
    const char* text = "The quick brown fox jumps over the lazy dog again and again";
    TextLayoutOptions options;
    TextLayout oneLine(text, options);
    EXPECT_EQ(oneLine.lineCount(), 1);
    EXPECT_FALSE(oneLine.isTruncated());

    options.width = 120;
    TextLayout wrapped(text, options);
    EXPECT_GT(wrapped.lineCount(), 3);
    EXPECT_LE(wrapped.size().width, 120);
    EXPECT_LT(wrapped.size().width, oneLine.size().width);

    options.lineLimit = 2;
    TextLayout limited(text, options);
    EXPECT_EQ(limited.lineCount(), 2);
    EXPECT_TRUE(limited.isTruncated());
    EXPECT_LT(limited.size().height, wrapped.size().height);

    TextLayoutOptions spaced = options;
    spaced.lineSpacing = 10;
    EXPECT_NEAR(TextLayout(text, spaced).size().height, limited.size().height + 10, 0.5);
}

TEST(TextLayoutTests, HitTestsFindTheCharactersWhereTheyAreDrawn) {
    TextLayoutOptions options;
    options.width = 200;
    options.alignment = TextAlignment::center;
    options.font = Font::system(24);
    AttributedString text("héllo ");
    AttributedString::Run link;
    link.text = "world";
    link.attributes["link"] = "https://example.org";
    text.append(link);
    TextLayout layout(text, options);

    for (std::size_t i : {0u, 1u, 4u, 6u, 10u}) {
        Rect box = layout.characterRect(i);
        EXPECT_EQ(layout.characterIndex(box.center()), i) << i;
    }
    EXPECT_FALSE(layout.characterIndex({5, 500}));
    EXPECT_EQ(layout.attributesAt(1)->size(), 0u);
    EXPECT_EQ(layout.attributesAt(7)->at("link"), "https://example.org");
    EXPECT_EQ(layout.attributesAt(11), nullptr);

    // Ink lands inside the measured box and where the hit test says the first character is.
    Image canvas(200, 60);
    Painter painter(canvas);
    painter.drawText(layout, {0, 0});
    Rect first = layout.characterRect(0);
    int inkX0 = 200, inkX1 = -1, inkY1 = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.pixel(x, y).a > 0.5)
                inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x), inkY1 = std::max(inkY1, y);
    EXPECT_NEAR(inkX0, first.minX(), 3);
    EXPECT_LT(inkX1, first.minX() + layout.size().width + 1);
    EXPECT_LT(inkY1, layout.size().height);
}
