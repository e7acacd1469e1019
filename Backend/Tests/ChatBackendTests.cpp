#include <Backend/ChatBackend.h>

#include <gtest/gtest.h>

namespace {

using mirevan::backend::ChatBackend;

TEST(ChatBackendTests, theSecurityTokenIsBase64OfSHA512InLinesOf64) {
    const std::string token = ChatBackend::securityToken(std::string(64, 'a'), "device-1");
    ASSERT_EQ(token.size(), 90u);
    EXPECT_EQ(token.substr(64, 2), "\r\n");
    EXPECT_EQ(token.find("\r\n", 66), std::string::npos);
    EXPECT_NE(token, ChatBackend::securityToken(std::string(64, 'a'), "device-2"));
}

TEST(ChatBackendTests, theRequestHashIsLowerCaseHexMD5OfConstantAndDevice) {
    // MD5("abc")
    EXPECT_EQ(ChatBackend::requestHash("a", "bc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
