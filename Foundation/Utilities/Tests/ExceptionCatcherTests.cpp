#include <Utilities/ExceptionCatcher.h>

#include <Core/Exception.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirevan {
namespace {

TEST(ExceptionCatcherTest, RuntimeExceptionsBecomeErrorsNamedAfterThem) {
    bool ran = false;
    EXPECT_NO_THROW(ExceptionCatcher::catchException([&] { ran = true; }));
    EXPECT_TRUE(ran);

    try {
        ExceptionCatcher::catchException([] {
            throw platform::Exception("com.audio.InvalidGraph", "no output node", {{"node", "mixer"}});
        });
        ADD_FAILURE() << "no error";
    } catch (const platform::ErrorObject& error) {
        EXPECT_EQ(error.domain(), "com.audio.InvalidGraph");
        EXPECT_EQ(error.code(), 0);
        EXPECT_EQ(error.userInfo(), (platform::ErrorObject::UserInfo{{"node", "mixer"}}));
    }
}

TEST(ExceptionCatcherTest, OtherExceptionsPassThrough) {
    std::optional<platform::ErrorObject> error;
    EXPECT_THROW(ExceptionCatcherBridge::catchException([] { throw std::logic_error("bug"); }, error),
                 std::logic_error);
    EXPECT_FALSE(error);
}

}  // namespace
}  // namespace mirevan
