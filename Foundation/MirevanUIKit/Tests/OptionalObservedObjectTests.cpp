#include "KitFixture.h"

#include <MirevanUIKit/OptionalObservedObject.h>
#include <MirevanUIKit/ResourceImages.h>

#include <Reactive/ObservableObject.h>
#include <Runtime/Task.h>

namespace mirevan {
namespace {

using namespace testing;

struct MemoryCoordinator : platform::ObservableObject {
    explicit MemoryCoordinator(std::string t) : title(this, std::move(t)) {}
    platform::Published<std::string> title;
    int openCount = 0;
};

struct MemoryTitle {
    OptionalObservedObject<MemoryCoordinator> coordinator{nullptr};
    int* evaluations;
    ui::AnyView body() const {
        ++*evaluations;
        return ui::Text(coordinator ? coordinator->title.value() : std::string("closed"));
    }
};

struct MainScene : platform::ObservableObject {
    platform::Published<std::shared_ptr<MemoryCoordinator>> memory{this, nullptr};
};

struct MainSceneView {
    ui::ObservedObject<MainScene> scene;
    int* evaluations;
    ui::AnyView body() const { return ui::AnyView(MemoryTitle{scene->memory.value(), evaluations}); }
};

class OptionalObservedObjectTest : public KitFixture {};

TEST_F(OptionalObservedObjectTest, TheViewFollowsTheObjectItHoldsAndOnlyThatOne) {
    auto scene = std::make_shared<MainScene>();
    int evaluations = 0;
    host(MainSceneView{scene, &evaluations});
    EXPECT_TRUE(driver().findText("closed"));

    auto first = std::make_shared<MemoryCoordinator>("Memories");
    scene->memory = first;
    driver().settle();
    EXPECT_TRUE(driver().findText("Memories"));
    first->title = "Memories (3)";
    driver().settle();
    EXPECT_TRUE(driver().findText("Memories (3)"));

    // Switched to another object: the former one's changes no longer reach the view.
    auto second = std::make_shared<MemoryCoordinator>("Diary");
    scene->memory = second;
    driver().settle();
    int before = evaluations;
    first->title = "stale";
    driver().settle();
    EXPECT_EQ(evaluations, before);
    EXPECT_TRUE(driver().findText("Diary"));

    // Closed: nothing is observed.
    scene->memory = nullptr;
    driver().settle();
    before = evaluations;
    second->title = "stale";
    driver().settle();
    EXPECT_EQ(evaluations, before);
    EXPECT_TRUE(driver().findText("closed"));
}

TEST(OptionalObservedObjectBindingTest, ABindingExistsOnlyWithAnObjectAndWritesToThatInstance) {
    OptionalObservedObject<MemoryCoordinator> none{nullptr};
    EXPECT_FALSE(none.projected().binding(&MemoryCoordinator::title).has_value());
    EXPECT_FALSE(none.projected().binding(&MemoryCoordinator::openCount).has_value());

    auto coordinator = std::make_shared<MemoryCoordinator>("Memories");
    OptionalObservedObject<MemoryCoordinator> held{coordinator};
    auto title = held.projected().binding(&MemoryCoordinator::title);
    auto count = held.projected().binding(&MemoryCoordinator::openCount);
    ASSERT_TRUE(title && count);
    held = OptionalObservedObject<MemoryCoordinator>{std::make_shared<MemoryCoordinator>("other")};
    title->set("Edited");
    count->set(2);
    EXPECT_EQ(coordinator->title.value(), "Edited");
    EXPECT_EQ(coordinator->openCount, 2);
    EXPECT_EQ(title->get(), "Edited");
}

TEST(AsyncResourceImageTest, LoadsEachTimeAndFailsOnBytesThatAreNoImage) {
    gfx::Image red(2, 3, 1);
    red.fill(gfx::Color::hex(0xff0000));
    auto png = red.pngData();
    auto resource = Resource::data(platform::Data(png));
    auto value = asyncImage(resource);
    EXPECT_EQ(value, asyncImage(resource));  // identified by the resource
    EXPECT_FALSE(value.syncValue().has_value());
    auto loaded = platform::blockingWait(value.value());
    EXPECT_EQ(loaded.image().pixelWidth(), 2);

    auto junk = asyncImage(Resource::data(platform::Data(std::string_view("not an image"))));
    EXPECT_THROW(platform::blockingWait(junk.value()), ResourceImageLoadError);
}

}  // namespace
}  // namespace mirevan
