#include "HostFixture.h"

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

struct ThemeKey {
    using Value = std::string;
    static Value defaultValue() { return "light"; }
};

struct Session {
    std::string user;
};

struct ShowsTheme {
    std::string name;
    Environment<ThemeKey> theme{};
    EnvironmentObject<Session> session{};
    AnyView body() const {
        return Text(*theme + " " + (session ? session->user : "nobody")) | accessibilityIdentifier(name);
    }
    friend bool operator==(const ShowsTheme& a, const ShowsTheme& b) { return a.name == b.name; }
};

struct ThemeSwitcher {
    State<std::string> theme{"dark"};
    AnyView body() const {
        return VStack{ShowsTheme{"inner"},
                      Text("switch") | onTapGesture([theme = theme] { theme.set("sepia"); })} |
               environment<ThemeKey>(*theme);
    }
};

std::string textOf(TestDriver& d, const char* id) {
    return TestDriver::text(*d.find(id));
}

}  // namespace

TEST_F(HostFixture, EnvironmentValuesFlowDownWithDefaultsAndNearestOverrides) {
    auto session = std::make_shared<Session>(Session{"ann"});
    host(
        VStack{ShowsTheme{"plain"}, ShowsTheme{"dark"} | environment<ThemeKey>("dark"),
               VStack{ShowsTheme{"nested"} | environment<ThemeKey>("blue")} | environment<ThemeKey>("dark")} |
        environmentObject(session));
    EXPECT_EQ(textOf(driver(), "plain"), "light ann");
    EXPECT_EQ(textOf(driver(), "dark"), "dark ann");
    EXPECT_EQ(textOf(driver(), "nested"), "blue ann");

    host(ShowsTheme{"alone"});
    EXPECT_EQ(textOf(driver(), "alone"), "light nobody");
}

TEST_F(HostFixture, AChangedEnvironmentReachesAnUnchangedView) {
    host(ThemeSwitcher{});
    EXPECT_EQ(textOf(driver(), "inner"), "dark nobody");
    driver().tapText("switch");
    EXPECT_EQ(textOf(driver(), "inner"), "sepia nobody");  // equal view value, new environment
}

namespace {

struct SumKey {
    using Value = int;
    static Value defaultValue() { return 0; }
    static void reduce(Value& value, Value next) { value += next; }
};

// The first value handed up wins.
struct FirstKey {
    using Value = std::optional<std::string>;
    static Value defaultValue() { return std::nullopt; }
    static void reduce(Value& value, Value next) {
        if (!value) value = std::move(next);
    }
};

struct PreferencePublisher {
    std::vector<int>* seen;
    State<int> extra{4};
    State<int> renders{0};
    AnyView body() const {
        return VStack{Text("a") | preference<SumKey>(1), Text("b") | preference<SumKey>(2),
                      VStack{Text("c") | preference<SumKey>(*extra)} |
                          transformPreference<SumKey>([](int& v) { v *= 10; }),
                      Text("more") | onTapGesture([extra = extra] { extra.set(*extra + 1); }),
                      Text("same " + std::to_string(*renders)) |
                          onTapGesture([renders = renders] { renders.set(*renders + 1); })} |
               onPreferenceChange<SumKey>([seen = seen](const int& v) { seen->push_back(v); });
    }
};

}  // namespace

TEST_F(HostFixture, PreferencesFoldUpAndReportChangesOnly) {
    std::vector<int> seen;
    host(PreferencePublisher{&seen});
    EXPECT_EQ(seen, std::vector<int>{43});
    driver().tapText("more");
    EXPECT_EQ(seen, (std::vector<int>{43, 53}));
    driver().tapText("same 0");  // evaluated again, same sum
    EXPECT_TRUE(driver().findText("same 1"));
    EXPECT_EQ(seen, (std::vector<int>{43, 53}));
}

TEST_F(HostFixture, PreferenceFoldsFollowTreeOrderAndOuterValuesReplaceInnerOnes) {
    std::optional<std::string> first;
    int outer = -1;
    host(VStack{VStack{Text("x") | preference<FirstKey>(std::string("top")) | preference<SumKey>(5)} |
                    preference<SumKey>(7),
                Text("y") | preference<FirstKey>(std::string("bottom"))} |
         onPreferenceChange<FirstKey>([&](const auto& v) { first = v; }) |
         onPreferenceChange<SumKey>([&](const int& v) { outer = v; }));
    EXPECT_EQ(first, "top");
    EXPECT_EQ(outer, 7);
}

TEST_F(HostFixture, PreferenceValuesCanBuildAnOverlay) {
    host(VStack{Text("x") | preference<SumKey>(3), Text("y") | preference<SumKey>(4)} |
         overlayPreferenceValue<SumKey>(
             [](const int& v) { return AnyView(Text("sum " + std::to_string(v))); }));
    EXPECT_TRUE(driver().findText("sum 7"));
}
