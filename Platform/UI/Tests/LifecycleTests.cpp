#include "HostFixture.h"

#include <Reactive/PassthroughSubject.h>
#include <Runtime/Sleep.h>

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

using Log = std::vector<std::string>;

struct Child {
    std::string name;
    Log* log;
    AnyView body() const {
        return Text(name) | onAppear([log = log, name = name] { log->push_back("appear " + name); }) |
               onDisappear([log = log, name = name] { log->push_back("disappear " + name); });
    }
};

struct LifecycleScreen {
    Log* log;
    State<bool> show{true};
    State<int> value{0};
    AnyView body() const {
        return VStack{when(*show, Child{"a", log}),
                      Child{"b", log} |
                          onChange(
                              *value, std::function<void(const int&, const int&)>([log = log](int o, int n) {
                                  log->push_back("change " + std::to_string(o) + "->" + std::to_string(n));
                              })),
                      Text("hide") | onTapGesture([show = show] { show.set(false); }),
                      Text("bump") | onTapGesture([value = value] { value.set(*value + 1); })} |
               onAppear([log = log] { log->push_back("appear screen"); });
    }
};

}  // namespace

TEST_F(HostFixture, LifecycleCallbacksRunAfterTheUpdateInOrder) {
    Log log;
    host(LifecycleScreen{&log});
    EXPECT_EQ(log, (Log{"appear screen", "appear a", "appear b"}));
    log.clear();
    driver().tapText("bump");
    driver().tapText("bump");
    EXPECT_EQ(log, (Log{"change 0->1", "change 1->2"}));
    log.clear();
    driver().tapText("hide");
    EXPECT_EQ(log, (Log{"disappear a"}));
    EXPECT_FALSE(driver().findText("a"));
}

namespace {

struct TaskProbe {
    int started = 0;
    bool finished = false;
    bool cancelled = false;
};

platform::Task<void> waitTenSeconds(TaskProbe* probe) {
    ++probe->started;
    try {
        co_await platform::sleep(10.0);
        probe->finished = true;
    } catch (const platform::CancellationError&) {
        probe->cancelled = true;
    }
}

struct TaskScreen {
    TaskProbe* probe;
    State<bool> show{true};
    AnyView body() const {
        return VStack{when(*show, Text("working") | task([probe = probe] { return waitTenSeconds(probe); })),
                      Text("hide") | onTapGesture([show = show] { show.set(false); })};
    }
};

}  // namespace

TEST_F(HostFixture, TasksRunWhileTheViewIsShownAndAreCancelledWhenItGoes) {
    TaskProbe kept, dropped;
    host(Text("stays") | task([&kept] { return waitTenSeconds(&kept); }));
    settle();
    EXPECT_EQ(kept.started, 1);
    clock->advance(10);
    EXPECT_TRUE(kept.finished);

    host(TaskScreen{&dropped});
    settle();
    EXPECT_EQ(dropped.started, 1);
    driver().tapText("hide");
    settle();
    EXPECT_TRUE(dropped.cancelled);
    clock->advance(10);
    EXPECT_FALSE(dropped.finished);
}

TEST_F(HostFixture, OnReceiveRunsTheLatestActionForEachValue) {
    platform::PassthroughSubject<int> subject;
    std::vector<int> received;
    host(Text("listening") |
         onReceive(subject, std::function<void(int)>([&](int v) { received.push_back(v); })));
    subject.send(3);
    subject.send(4);
    EXPECT_EQ(received, (std::vector<int>{3, 4}));
    host(Text("gone"));
    subject.send(5);
    EXPECT_EQ(received, (std::vector<int>{3, 4}));
}
