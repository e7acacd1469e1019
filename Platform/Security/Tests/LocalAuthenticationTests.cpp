#include <Security/LocalAuthenticationContext.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <future>
#include <thread>

using namespace platform::security;
using AuthError = LocalAuthenticationError;
using Policy = LocalAuthenticationPolicy;

namespace {

struct DeviceScope {
    explicit DeviceScope(LocalAuthenticationDevice device) { LocalAuthenticationDevice::setCurrent(device); }
    ~DeviceScope() { LocalAuthenticationDevice::setCurrent(LocalAuthenticationDevice()); }
};

LocalAuthenticationDevice device(BiometryType biometry, bool enrolled = true, bool passcodeSet = false) {
    LocalAuthenticationDevice device;
    device.biometry = biometry;
    device.biometryEnrolled = enrolled;
    device.passcodeSet = passcodeSet;
    return device;
}

struct Outcome {
    bool success;
    std::optional<AuthError> error;
    std::thread::id thread;
};

Outcome evaluate(Policy policy, const std::string& reason) {
    std::promise<Outcome> promise;
    LocalAuthenticationContext().evaluatePolicy(
        policy, reason, [&](bool success, std::optional<AuthError> error) {
            promise.set_value({success, error, std::this_thread::get_id()});
        });
    return promise.get_future().get();
}

}  // namespace

TEST(LocalAuthenticationTests, WhatTheDeviceOffersDecidesWhichPoliciesCanRun) {
    struct Case {
        const char* name;
        LocalAuthenticationDevice device;
        Policy policy;
        std::optional<AuthError> obstacle;
    };
    const Case cases[] = {
        {"no biometry", device(BiometryType::none), Policy::deviceOwnerAuthenticationWithBiometrics,
         AuthError::biometryNotAvailable},
        {"face, enrolled", device(BiometryType::faceID), Policy::deviceOwnerAuthenticationWithBiometrics,
         std::nullopt},
        {"touch, not enrolled", device(BiometryType::touchID, false),
         Policy::deviceOwnerAuthenticationWithBiometrics, AuthError::biometryNotEnrolled},
        {"owner, nothing set", device(BiometryType::none), Policy::deviceOwnerAuthentication,
         AuthError::passcodeNotSet},
        {"owner, passcode", device(BiometryType::none, true, true), Policy::deviceOwnerAuthentication,
         std::nullopt},
        {"owner, biometry only", device(BiometryType::faceID), Policy::deviceOwnerAuthentication,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceScope scope(c.device);
        std::optional<AuthError> error = AuthError::appCancel;
        EXPECT_EQ(LocalAuthenticationContext().canEvaluatePolicy(c.policy, &error), !c.obstacle);
        EXPECT_EQ(error, c.obstacle);
        EXPECT_EQ(LocalAuthenticationContext().biometryType(), c.device.biometry);
    }
}

TEST(LocalAuthenticationTests, EvaluationRepliesOffTheCallersThreadWithTheResultTestsSet) {
    DeviceScope scope(device(BiometryType::touchID));
    auto passed = evaluate(Policy::deviceOwnerAuthenticationWithBiometrics, "Unlock");
    EXPECT_TRUE(passed.success);
    EXPECT_EQ(passed.error, std::nullopt);
    EXPECT_NE(passed.thread, std::this_thread::get_id());

    auto cancelling = LocalAuthenticationDevice::current();
    cancelling.evaluationResult = AuthError::userCancel;
    LocalAuthenticationDevice::setCurrent(cancelling);
    auto cancelled = evaluate(Policy::deviceOwnerAuthenticationWithBiometrics, "Again");
    EXPECT_FALSE(cancelled.success);
    EXPECT_EQ(cancelled.error, AuthError::userCancel);
    EXPECT_THAT(LocalAuthenticationDevice::shownReasons(), ::testing::ElementsAre("Again"));
}

TEST(LocalAuthenticationTests, APolicyTheDeviceCannotRunFailsWithoutAskingTheUser) {
    DeviceScope scope(device(BiometryType::none));
    auto outcome = evaluate(Policy::deviceOwnerAuthenticationWithBiometrics, "Unlock");
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.error, AuthError::biometryNotAvailable);
    EXPECT_TRUE(LocalAuthenticationDevice::shownReasons().empty());
}
