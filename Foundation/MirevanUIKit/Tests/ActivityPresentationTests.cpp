#include <MirevanUIKit/ActivityPresentation.h>

#include "KitFixture.h"

#include <Runtime/DispatchQueue.h>
#include <UI/Environment.h>

#include <SDL.h>

#include <cstdlib>

using namespace mirevan;
using mirevan::testing::KitFixture;
namespace ui = platform::ui;

namespace {

using Result = ActivityPresentation::ActivityResult;
using ActivityError = ActivityPresentation::ActivityError;

// A screen that keeps the share action it finds in its environment.
struct SharingScreen {
    std::shared_ptr<ActivityPresentation> found;
    ui::Environment<ActivityPresentationEnvironmentKey> activityPresentation{};
    ui::AnyView body() const {
        return ui::Color::gray() |
               ui::onAppear([found = found, action = *activityPresentation] { *found = action; });
    }
};

class ActivityPresentationTests : public KitFixture {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
    // Every request under the same id: a later one still gets a sheet of its own.
    platform::Task<Result> share(std::string text) {
        auto task = (*action)(ui::ViewId("share"), {std::any(std::move(text))});
        task.start(platform::DispatchQueue::main());
        return task;
    }
    static std::optional<ActivityError::Kind> errorKind(platform::Task<Result>& task) {
        try {
            task.result();
        } catch (const ActivityError& e) {
            return e.kind();
        }
        return std::nullopt;
    }
    std::shared_ptr<ActivityPresentation> action = std::make_shared<ActivityPresentation>();
};

TEST_F(ActivityPresentationTests, CopyPutsTheTextOnTheClipboardAndReportsItsActivity) {
    host(ui::AnyView(SharingScreen{action}) | activityPresentationContext());
    auto task = share("A day to remember");
    driver().advance(0.5);
    ASSERT_TRUE(driver().exists("activity.copy"));
    EXPECT_TRUE(driver().exists("activity.save"));
    EXPECT_TRUE(driver().tap("activity.copy"));
    driver().advance(0.5);
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(task.result().activityType, ui::UIActivityViewController::kActivityTypeCopy);
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "A day to remember");
    SDL_free(clipboard);
    EXPECT_FALSE(driver().exists("activity.copy"));  // the sheet has gone
}

TEST_F(ActivityPresentationTests, ClosingTheSheetThrowsCancelled) {
    host(ui::AnyView(SharingScreen{action}) | activityPresentationContext());
    auto task = share("Closed");
    driver().advance(0.5);
    EXPECT_TRUE(driver().tap("activity.close"));
    driver().advance(0.5);
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(errorKind(task), ActivityError::Kind::cancelled);
    EXPECT_FALSE(driver().exists("activity.close"));
}

TEST_F(ActivityPresentationTests, WithoutAContextOrWhenReplacedTheCallEndsAsCancelled) {
    host(ui::AnyView(SharingScreen{action}));
    auto lonely = share("Nobody");
    driver().advance(0.5);
    ASSERT_TRUE(lonely.isDone());
    EXPECT_EQ(errorKind(lonely), ActivityError::Kind::cancelled);

    host(ui::AnyView(SharingScreen{action}) | activityPresentationContext());
    auto first = share("First");
    driver().advance(0.5);
    auto second = share("Second");
    driver().advance(0.5);
    ASSERT_TRUE(first.isDone());
    EXPECT_EQ(errorKind(first), ActivityError::Kind::cancelled);
    EXPECT_FALSE(second.isDone());
    EXPECT_TRUE(driver().tap("activity.close"));
    driver().advance(0.5);
    ASSERT_TRUE(second.isDone());
    EXPECT_EQ(errorKind(second), ActivityError::Kind::cancelled);  // its own report, not a dropped wait
}

TEST(ActivityOutcomeTests, ReportsMapToResultsAndErrors) {
    auto failure = std::make_exception_ptr(platform::Error("disk full"));
    struct Case {
        const char* name;
        std::optional<std::string> type;
        bool completed;
        std::exception_ptr error;
        std::optional<ActivityError::Kind> kind;  // none: success (or the bare error)
    };
    const Case cases[] = {
        {"performed", "save", true, nullptr, std::nullopt},
        {"failed activity", "save", false, failure, ActivityError::Kind::activity},
        {"given up", "save", false, nullptr, ActivityError::Kind::cancelled},
        {"closed", std::nullopt, false, nullptr, ActivityError::Kind::cancelled},
    };
    for (const auto& c : cases) {
        auto outcome = activityOutcome(c.type, c.completed, std::nullopt, c.error);
        if (!c.kind) {
            EXPECT_TRUE(std::holds_alternative<Result>(outcome)) << c.name;
            continue;
        }
        try {
            std::rethrow_exception(std::get<std::exception_ptr>(outcome));
        } catch (const ActivityError& e) {
            EXPECT_EQ(e.kind(), *c.kind) << c.name;
        }
    }
    // An error without an activity is the platform's own; returned items are all or nothing.
    auto bare = activityOutcome(std::nullopt, false, std::nullopt, failure);
    EXPECT_EQ(std::get<std::exception_ptr>(bare), failure);
    auto mixed = activityOutcome("save", true, std::vector<std::any>{ui::NSExtensionItem{}, std::string("x")},
                                 nullptr);
    EXPECT_FALSE(std::get<Result>(mixed).returnedItems);
}

}  // namespace
