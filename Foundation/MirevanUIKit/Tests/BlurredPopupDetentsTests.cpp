#include <MirevanUIKit/BlurredPopupDetents.h>

#include <gtest/gtest.h>

using namespace mirevan;
using Detent = BlurredPopupPresentationDetent;

namespace {

TEST(BlurredPopupDetentsTests, IdsAndHeightsOfTheFactories) {
    struct Case {
        Detent detent;
        const char* id;
        double container, height;
    };
    const Case cases[] = {
        {Detent::large(), "relative_1.0", 800, 800},
        {Detent::relative(0.5), "relative_0.5", 800, 400},
        {Detent::relative(0.25), "relative_0.25", 800, 200},
        {Detent::relative(1.5), "relative_1.5", 200, 300},  // passed through, not clamped
        {Detent::absolute(320), "absolute_320.0", 800, 320},
        {Detent::absolute(320), "absolute_320.0", 200, 320},
        {Detent::absolute(0.5), "absolute_0.5", 800, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.detent.id.rawValue, c.id);
        EXPECT_DOUBLE_EQ(c.detent.absoluteHeight(c.container), c.height) << c.id;
    }
    EXPECT_EQ(Detent::relative(1.0), Detent::large());
    EXPECT_NE(Detent::relative(0.5), Detent::absolute(0.5));
    EXPECT_EQ(Detent("x", [](double) { return 1.0; }), Detent("x", [](double) { return 2.0; }));
}

TEST(BlurredPopupDetentsTests, PublishedValuesFoldFirstNonEmptyFirstPresentAndAnyTrue) {
    using Detents = BlurredPopupPresentationDetentsPreference;
    auto folded = [](std::vector<Detents::Value> values) {
        auto v = values.front();
        for (std::size_t i = 1; i < values.size(); ++i) Detents::reduce(v, values[i]);
        return v;
    };
    EXPECT_EQ(Detents::defaultValue(), (Detents::Value{Detent::large(), Detent::relative(0.5)}));
    EXPECT_EQ(folded({{}, {Detent::relative(0.3)}}), Detents::Value{Detent::relative(0.3)});
    EXPECT_EQ(folded({{Detent::relative(0.3)}, {Detent::large()}}), Detents::Value{Detent::relative(0.3)});
    EXPECT_TRUE(folded({{}, {}}).empty());

    bool full = false;
    for (bool v : {true, false}) BlurredPopupTransitionsToFullScreenPreference::reduce(full, v);
    EXPECT_TRUE(full);

    std::optional<double> offset;
    for (std::optional<double> v :
         {std::optional<double>(), std::optional<double>(40), std::optional<double>(10)})
        BlurredPopupScrollToTopRequiredOffsetPreference::reduce(offset, v);
    EXPECT_EQ(offset, 40);
}

}  // namespace
