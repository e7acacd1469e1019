#include <Core/CodingError.h>
#include <Core/ErrorObject.h>

#include <gtest/gtest.h>

#include <cerrno>

using platform::ErrorObject;
using platform::URLError;

TEST(ErrorObjectTests, DescribesItselfFromUserInfoThenDomainThenCode) {
    auto timedOut = ErrorObject::urlError(URLError::timedOut);
    EXPECT_EQ(timedOut.domain(), "NSURLErrorDomain");
    EXPECT_EQ(timedOut.localizedDescription(), "The request timed out.");
    EXPECT_STREQ(timedOut.what(), "The request timed out.");

    ErrorObject custom("Mirevan", 7, {{std::string(platform::kLocalizedDescriptionKey), "Nope"}});
    EXPECT_EQ(custom.localizedDescription(), "Nope");
    EXPECT_EQ(ErrorObject("Mirevan", -1).localizedDescription(),
              "The operation couldn’t be completed. (Mirevan error -1.)");

    try {
        throw ErrorObject::urlError(URLError::cancelled);
    } catch (const platform::Error& error) {
        auto object = dynamic_cast<const ErrorObject*>(&error);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->is(platform::kURLErrorDomain, -999));
    }
}

TEST(ErrorObjectTests, MapsLinuxErrnoToThePlatformNumbering) {
    struct Case {
        int errnoValue;
        std::int64_t code;
    };
    for (auto c : {Case{ENOTCONN, 57}, Case{ECANCELED, 89}, Case{ETIMEDOUT, 60}, Case{ECONNRESET, 54},
                   Case{ENETUNREACH, 51}, Case{ECONNREFUSED, 61}, Case{ENOENT, 2}}) {
        auto error = ErrorObject::fromErrno(c.errnoValue);
        EXPECT_EQ(error.domain(), platform::kPOSIXErrorDomain);
        EXPECT_EQ(error.code(), c.code) << c.errnoValue;
    }
}

TEST(ErrorObjectTests, BridgesOtherErrorsToErrorObjects) {
    auto timeout = ErrorObject::bridging(ErrorObject::urlError(URLError::timedOut));
    EXPECT_TRUE(timeout.is(platform::kURLErrorDomain, URLError::timedOut));

    auto missing =
        ErrorObject::bridging(platform::DecodingError::keyNotFound(platform::CodingKey::key("id"), {}));
    EXPECT_TRUE(missing.is(platform::kCocoaErrorDomain, platform::CocoaError::coderValueNotFound));
    auto corrupt = ErrorObject::bridging(platform::DecodingError::dataCorrupted({{}, "bad", {}}));
    EXPECT_EQ(corrupt.code(), platform::CocoaError::coderReadCorrupt);

    auto cancelled = ErrorObject::bridging(platform::CancellationError());
    EXPECT_EQ(cancelled.domain(), "platform::CancellationError");
    EXPECT_EQ(cancelled.code(), 1);
    EXPECT_EQ(cancelled.localizedDescription(), "The operation was cancelled");
}
