#include <Utilities/RelayObjectWillChange.h>

#include <Reactive/Sink.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

TEST(RelayObjectWillChangeTest, ForwardsWhileBothLiveWithoutKeepingTheObjectAlive) {
    platform::ObservableObject source;
    auto object = std::make_shared<platform::ObservableObject>();
    int announced = 0;
    auto watching = object->objectWillChange | platform::sink([&](platform::Void) { ++announced; });
    auto relay = relayObjectWillChange(object, source);
    source.objectWillChange.send();
    EXPECT_EQ(announced, 1);

    std::weak_ptr<platform::ObservableObject> weak = object;
    watching.cancel();
    object.reset();
    EXPECT_TRUE(weak.expired());
    source.objectWillChange.send();  // reaches nothing, harmlessly
    relay.cancel();
}

}  // namespace
}  // namespace mirevan
