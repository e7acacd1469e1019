#include <gtest/gtest.h>

#include <thread>

#include <InAppNotifications/InAppNotifications.h>
#include <Runtime/ManualClock.h>

namespace mirevan {
namespace {

struct Note {
    std::string name;
    std::int64_t level = 500;
    std::string id() const { return name; }
    Priority priority() const { return {level}; }
};

struct Toast : PopupInAppNotificationMarker {
    int number = 0;
    std::string id() const { return "Toast" + std::to_string(number); }
    Priority priority() const { return Priority::high(); }
};

static_assert(PopupInAppNotification<Toast>);
static_assert(!PopupInAppNotification<Note>);

template <class N>
class SubjectSource : public InAppNotificationSource<N> {
public:
    platform::AnyPublisher<N> observeNotifications() override { return platform::AnyPublisher<N>(subject); }
    platform::PassthroughSubject<N> subject;
};

using Manager = InAppNotificationsDisplayManager<Note>;

// A manager owned as its owners own it, with a record of what it handed out.
struct QueueFixture {
    platform::ManualClockScope clock;
    std::shared_ptr<SubjectSource<Note>> source = std::make_shared<SubjectSource<Note>>();
    std::shared_ptr<Manager> manager = std::make_shared<Manager>(source);
    std::vector<std::string> shown;
    platform::AnyCancellable watching =
        manager->activeNotification.publisher() | platform::sink([this](auto n) {
            if (n) shown.push_back(n->name);
        });

    void announce(std::string name, std::int64_t level = 500) {
        source->subject.send(Note{std::move(name), level});
        clock->settle();
    }
    std::string active() const {
        auto n = manager->activeNotification.value();
        return n ? n->name : "";
    }
};

TEST(InAppNotificationsTests,
     WaitingNotificationsGoByPriorityThenArrivalAndTheNextComesHalfASecondAfterAFinish) {
    QueueFixture q;
    q.manager->start();
    // Two in one turn at an idle queue: the first becomes active at once, whatever comes next.
    q.source->subject.send(Note{"low", 250});
    q.source->subject.send(Note{"high", 750});
    q.clock->settle();
    EXPECT_EQ(q.active(), "low");
    q.announce("first500", 500);
    q.announce("top", 750);
    q.announce("second500", 500);

    q.manager->finish("low");
    EXPECT_EQ(q.active(), "");
    q.clock->advance(0.49);
    EXPECT_EQ(q.active(), "");
    q.clock->advance(0.01);
    EXPECT_EQ(q.active(), "high");
    for (const char* id : {"high", "top", "first500"}) {
        q.manager->finish(id);
        q.clock->advance(0.5);
    }
    EXPECT_EQ(q.shown, (std::vector<std::string>{"low", "high", "top", "first500", "second500"}));
}

TEST(InAppNotificationsTests, AnIdWaitingOrShownIsDroppedAndAFinishWithdrawsAWaitingOne) {
    QueueFixture q;
    q.manager->start();
    q.announce("a");
    q.announce("a");  // shown already
    q.announce("b");
    q.announce("b");  // waiting already
    EXPECT_EQ(q.manager->pendingNotifications().size(), 1u);

    q.manager->finish("b");  // withdrawn before it was shown
    q.manager->finish("nobody");
    EXPECT_TRUE(q.manager->pendingNotifications().empty());
    EXPECT_EQ(q.active(), "a");

    q.manager->finish("a");
    q.announce("a");  // accepted again once finished
    q.clock->advance(0.5);
    EXPECT_EQ(q.shown, (std::vector<std::string>{"a", "a"}));
}

TEST(InAppNotificationsTests, PauseTokensHoldTheNextUntilTheLastGoesAndThenItComesAtOnce) {
    QueueFixture q;
    q.manager->start();
    auto first = q.manager->pause();
    auto second = q.manager->pause();
    q.announce("a");
    EXPECT_EQ(q.active(), "");
    first.cancel();
    first.cancel();  // counts once
    EXPECT_EQ(q.manager->pausedCount(), 1);
    EXPECT_EQ(q.active(), "");
    second.cancel();
    EXPECT_EQ(q.active(), "a");  // no half-second wait after a pause

    // A pause never hides what is on screen, and a token outliving its manager does nothing.
    auto late = q.manager->pause();
    EXPECT_EQ(q.active(), "a");
    q.watching.cancel();
    q.manager.reset();
    late.cancel();
}

TEST(InAppNotificationsTests, AConditionPausesAtOnceAndResumesHalfASecondAfterItLastSaidFalse) {
    QueueFixture q;
    q.manager->start();
    platform::PassthroughSubject<bool> condition;
    auto rule = q.manager->pause(platform::AnyPublisher<bool>(condition));

    condition.send(true);
    q.announce("a");
    condition.send(false);
    q.clock->advance(0.1);
    condition.send(true);  // within the half second: the pause goes on without a gap
    q.clock->advance(0.1);
    condition.send(true);
    q.clock->advance(2);
    EXPECT_EQ(q.active(), "");
    EXPECT_EQ(q.manager->pausedCount(), 1);

    condition.send(false);
    q.clock->advance(0.49);
    EXPECT_EQ(q.active(), "");
    q.clock->advance(0.01);
    EXPECT_EQ(q.active(), "a");

    // Cancelling the rule while it holds its pause ends that pause.
    condition.send(true);
    EXPECT_EQ(q.manager->pausedCount(), 1);
    rule.cancel();
    EXPECT_EQ(q.manager->pausedCount(), 0);
}

TEST(InAppNotificationsTests, StoppingDropsTheActiveOneAndKeepsOrClearsTheWaitingOnes) {
    QueueFixture q;
    q.manager->start();
    q.announce("shown", 250);
    q.announce("low", 250);
    q.announce("high", 750);

    q.manager->stop(false);
    EXPECT_EQ(q.active(), "");
    q.announce("whileStopped");  // not heard: the subscription ended with the stop
    q.manager->start();
    EXPECT_EQ(q.active(), "high");  // within start itself
    EXPECT_EQ(q.manager->pendingNotifications().size(), 1u);

    q.manager->stop(true);
    q.manager->start();
    EXPECT_EQ(q.active(), "");
    EXPECT_TRUE(q.manager->pendingNotifications().empty());

    // A finish's delayed next that runs after a stop shows nothing.
    q.announce("x");
    q.announce("y");
    q.manager->finish("x");
    q.manager->stop(false);
    q.clock->advance(1);
    EXPECT_EQ(q.active(), "");
}

TEST(InAppNotificationsTests, ALateSubscriberGetsTheActiveOneAndSourceValuesFromAnyThreadArriveOnMain) {
    QueueFixture q;
    q.manager->start();
    std::thread([&] { q.source->subject.send(Note{"fromAThread"}); }).join();
    EXPECT_EQ(q.active(), "");  // the hop to main takes a turn
    q.clock->settle();
    std::optional<Note> seen;
    auto late = q.manager->activeNotification.publisher() | platform::sink([&](auto n) { seen = n; });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->name, "fromAThread");
}

TEST(InAppNotificationsTests, AnAggregateMapsEachSourceAndHearsOnlyWhatWasRegisteredBeforeAStart) {
    platform::ManualClockScope clock;
    auto notes = std::make_shared<SubjectSource<Note>>();
    auto toasts = std::make_shared<SubjectSource<Toast>>();
    auto aggregate = std::make_shared<AggregateSource<Note>>();
    aggregate->registerSource(notes, [](Note n) { return n; });
    auto manager = std::make_shared<Manager>(aggregate);
    manager->start();

    aggregate->registerSource(toasts, [](Toast t) { return Note{t.id(), t.priority().value}; });
    toasts->subject.send(Toast{{}, 1});
    clock->settle();
    EXPECT_FALSE(manager->activeNotification.value());

    manager->stop(false);
    manager->start();
    toasts->subject.send(Toast{{}, 2});
    notes->subject.send(Note{"note", 250});
    clock->settle();
    ASSERT_TRUE(manager->activeNotification.value());
    EXPECT_EQ(manager->activeNotification.value()->name, "Toast2");
    EXPECT_EQ(manager->pendingNotifications().size(), 1u);
    manager->stop(true);
}

}  // namespace
}  // namespace mirevan
