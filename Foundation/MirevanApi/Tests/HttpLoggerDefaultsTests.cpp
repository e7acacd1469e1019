#include <MirevanApi/HttpLoggerDefaults.h>

#include <gtest/gtest.h>

#include <string>

using namespace mirevan;

TEST(HttpLoggerDefaultsTests, MasksPasswordAndTokenFieldsOfBodiesOfAnyDepth) {
    EXPECT_EQ(maskSecretsInBody(R"({"Password": "p", "refresh_token": {"a": "x"}, "n": [{"token": 5}]})"),
              R"({"Password":"***","n":[{"token":"***"}],"refresh_token":{"a":"x"}})");
    EXPECT_EQ(maskSecretsInBody("not json"), "not json");

    // A body nested 40,000 deep with a secret at the bottom: masked, without overflowing the stack.
    std::string deep;
    for (int i = 0; i < 40'000; ++i) deep += R"({"n":)";
    deep += R"({"password":"secret"})" + std::string(40'000, '}');
    const auto masked = maskSecretsInBody(deep);
    EXPECT_NE(masked.find(R"({"password":"***"})"), std::string::npos);
    EXPECT_EQ(masked.find("secret"), std::string::npos);
}
