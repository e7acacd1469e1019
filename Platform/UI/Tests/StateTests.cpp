#include "HostFixture.h"

#include <Reactive/Published.h>
#include <Runtime/RunLoop.h>

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

struct Counter {
    std::string name;
    State<int> count{0};
    AnyView body() const {
        return Text(name + " " + std::to_string(*count)) | accessibilityIdentifier(name) |
               onTapGesture([count = count] { count.set(*count + 1); });
    }
};

// A screen whose shape is switched by taps on "toggle" and "reorder".
struct Screen {
    State<bool> flag{true};
    State<int> generation{0};
    State<std::vector<int>> items{std::vector<int>{1, 2, 3}};
    AnyView body() const {
        return VStack{
            Text("toggle") | onTapGesture([flag = flag] { flag.set(!*flag); }),
            Text("reorder") | onTapGesture([items = items] {
                items.set({3, 2, 1});
            }),
            Text("renew") | onTapGesture([generation = generation] { generation.set(*generation + 1); }),
            ifElse(*flag, Counter{"branch"}, Counter{"branch"}),
            Counter{"kept"},
            Counter{"renewed"} | id(*generation),
            ForEach(*items, [](int i) { return Counter{"item" + std::to_string(i)}; }),
        };
    }
};

class StateTests : public HostFixture {};

}  // namespace

TEST_F(StateTests, ChangesApplyOnTheNextTurnOnceHoweverManyThereAre) {
    host(Counter{"c"});
    Node* node = driver().find("c");
    while (node && !node->onTap) node = node->parent();
    ASSERT_TRUE(node);
    auto tap = node->onTap;
    std::size_t before = viewHost().bodyEvaluations;
    tap();
    tap();
    EXPECT_EQ(TestDriver::text(*driver().find("c")), "c 0");  // not yet
    settle();
    EXPECT_EQ(TestDriver::text(*driver().find("c")), "c 2");
    EXPECT_EQ(viewHost().bodyEvaluations - before, 1u);
}

TEST_F(StateTests, StateFollowsIdentity) {
    host(Screen{});
    for (const char* id : {"branch", "kept", "renewed", "item2"}) driver().tap(id);
    EXPECT_EQ(driver().findText("branch 1") != nullptr, true);

    driver().tapText("toggle");  // the other branch: same type, new identity
    EXPECT_TRUE(driver().findText("branch 0"));
    EXPECT_TRUE(driver().findText("kept 1"));  // same place, same type: kept across the parent's update

    driver().tapText("renew");  // a new explicit id
    EXPECT_TRUE(driver().findText("renewed 0"));

    double before = driver().frame("item2").minY();
    double firstBefore = driver().frame("item1").minY();
    driver().tapText("reorder");  // ForEach keeps state by element id, wherever it moves
    EXPECT_TRUE(driver().findText("item2 1"));
    EXPECT_TRUE(driver().findText("item1 0"));
    EXPECT_EQ(driver().frame("item2").minY(), before);
    EXPECT_GT(driver().frame("item1").minY(), firstBefore);
}

TEST_F(StateTests, OnlyTheInvalidatedSubtreeIsEvaluatedAgain) {
    host(VStack{Counter{"a"}, Counter{"b"}});
    std::size_t before = viewHost().bodyEvaluations;
    driver().tap("a");
    EXPECT_EQ(viewHost().bodyEvaluations - before, 1u);
    EXPECT_TRUE(driver().findText("b 0"));
}

namespace {

struct Model : platform::ObservableObject {
    platform::Published<int> value{this, 0};
    static inline int made = 0;
    Model() { ++made; }
};

struct OwnsModel {
    StateObject<Model> model{[] { return std::make_shared<Model>(); }};
    AnyView body() const {
        return Text("owned " + std::to_string(model->value.value())) | accessibilityIdentifier("owned");
    }
};

struct ShowsModel {
    ObservedObject<Model> model;
    AnyView body() const { return Text("shown " + std::to_string(model->value.value())); }
};

struct Parent {
    std::shared_ptr<Model> shared;
    State<int> ticks{0};
    AnyView body() const {
        return VStack{OwnsModel{}, ShowsModel{shared},
                      Text("tick " + std::to_string(*ticks)) |
                          onTapGesture([ticks = ticks] { ticks.set(*ticks + 1); })};
    }
};

}  // namespace

TEST_F(StateTests, ObservableObjectsInvalidateTheViewsThatHoldThem) {
    Model::made = 0;
    auto shared = std::make_shared<Model>();
    host(Parent{shared});
    EXPECT_EQ(Model::made, 2);
    driver().tapText("tick 0");
    driver().tapText("tick 1");
    EXPECT_EQ(Model::made, 2);  // the state object is made once per identity

    shared->value = 5;
    settle();
    EXPECT_TRUE(driver().findText("shown 5"));
}

namespace {

struct Measured {
    State<int> ticks{0};
    State<double> width{0};
    AnyView body() const {
        return VStack{
            GeometryReader([width = width](const GeometryProxy& proxy) {
                return AnyView(VStack{
                    Counter{"inside"},
                    Color::clear() | onChange(proxy.size.width,
                                              std::function<void(const double&, const double&)>(
                                                  [width](const double&, const double& w) { width.set(w); }),
                                              true)});
            }),
            Text("width " + std::to_string(int(*width))),
            Text("tick " + std::to_string(*ticks)) |
                onTapGesture([ticks = ticks] { ticks.set(*ticks + 1); })};
    }
};

}  // namespace

TEST_F(StateTests, ViewsBuiltDuringLayoutKeepTheirStateAndSettle) {
    host(Measured{});
    settle();
    EXPECT_TRUE(driver().findText("width 390"));  // measured, stored, shown once: no feedback loop
    driver().tap("inside");
    driver().tapText("tick 0");
    EXPECT_TRUE(driver().findText("inside 1"));
    EXPECT_EQ(platform::RunLoop::main()->pendingCount(), 0u);
}

namespace {

// A child whose tap changes its own state and removes it from its parent in the same turn.
struct Removable {
    State<int> taps{0};
    std::function<void()> onTap;
    AnyView body() const {
        return Text("child " + std::to_string(*taps)) | onTapGesture([taps = taps, onTap = onTap] {
                   taps.set(*taps + 1);
                   onTap();
               });
    }
};

struct HoldsRemovable {
    State<bool> shown{true};
    AnyView body() const {
        return VStack{when(*shown, Removable{0, [shown = shown] { shown.set(false); }}), Text("parent")};
    }
};

TEST_F(StateTests, AViewChangedAndRemovedInOneTurnIsNotEvaluatedAgain) {
    host(HoldsRemovable{});
    settle();
    EXPECT_TRUE(driver().tapText("child 0"));
    EXPECT_FALSE(driver().findText("child 1"));
    EXPECT_TRUE(driver().findText("parent"));
}

struct Stepper {
    Binding<int> value;
    AnyView body() const {
        return Text("plus") | onTapGesture([value = value] { value.set(value.get() + 1); });
    }
};

struct Form {
    State<int> amount{1};
    AnyView body() const {
        return VStack{Text("amount " + std::to_string(*amount)), Stepper{amount.binding()}};
    }
};

}  // namespace

TEST_F(StateTests, ABindingWritesThroughToTheOwnersState) {
    host(Form{});
    driver().tapText("plus");
    driver().tapText("plus");
    EXPECT_TRUE(driver().findText("amount 3"));
}
