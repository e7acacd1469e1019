#include "HostFixture.h"

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

struct Row {
    int index;
    int* built;
    AnyView body() const {
        ++*built;
        return Text("row " + std::to_string(index)) | frame(std::nullopt, 50.0) |
               accessibilityIdentifier("row" + std::to_string(index));
    }
};

std::vector<int> numbers(int n) {
    std::vector<int> v(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) v[std::size_t(i)] = i;
    return v;
}

}  // namespace

TEST_F(HostFixture, LazyStackBuildsOnlyTheVisibleRows) {
    int built = 0;
    host(LazyVStack(LazyContent::of(
                        numbers(1000), [](int i) { return i; },
                        [&built](int i) {
                            return Row{i, &built};
                        }),
                    HorizontalAlignment::leading, 0) |
         frame(std::nullopt, 763.0, Alignment::top()) |
         clipped());  // as a scroll view at its top would show it
    settle();
    EXPECT_TRUE(driver().exists("row0"));
    EXPECT_EQ(driver().frame("row1").minY() - driver().frame("row0").minY(), 50);
    EXPECT_FALSE(driver().exists("row100"));
    EXPECT_LT(built, 60);  // one window of 50-point rows, not a thousand
    EXPECT_GT(built, 10);
}

TEST_F(HostFixture, GridColumnsShareTheWidth) {
    struct Case {
        std::vector<GridItem> columns;
        double width;
        std::vector<double> expected;
    } cases[] = {
        {{GridItem::flexible(), GridItem::flexible(), GridItem::flexible()},
         390,
         {124 + 2.0 / 3, 124 + 2.0 / 3, 124 + 2.0 / 3}},
        {{GridItem::fixed(100), GridItem::flexible()}, 390, {100, 282}},
        {{GridItem::flexible(10, 50), GridItem::flexible()}, 390, {50, 332}},
        {{GridItem::adaptive(100)}, 390, {124 + 2.0 / 3, 124 + 2.0 / 3, 124 + 2.0 / 3}},
    };
    for (const auto& c : cases) {
        auto widths = LazyVGrid(c.columns, {}).columnWidths(c.width);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9);
    }

    host(LazyVGrid({GridItem::flexible(), GridItem::flexible()},
                   LazyContent::of(
                       numbers(7), [](int i) { return i; },
                       [](int i) {
                           return Color::blue() | frame(std::nullopt, 40.0) |
                                  accessibilityIdentifier("cell" + std::to_string(i));
                       })));
    EXPECT_EQ(driver().frame("cell1").minX() - driver().frame("cell0").maxX(), 8);
    EXPECT_EQ(driver().frame("cell2").minY() - driver().frame("cell0").maxY(), 8);
    EXPECT_TRUE(driver().exists("cell6"));
}
