#include <Mirevan/Utilities/Logging/LoggableJSON.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mirevan;
using nlohmann::json;

TEST(LoggableJSONTests, MasksSecretsAtAnyDepth) {
    EXPECT_EQ(loggableJSON(json::parse(R"({"user": {"email": "a@b.c", "password": null, "name": "Ada"},
                                           "list": [{"auth_token": {"v": 1}}]})")),
              R"({"list":[{"auth_token":"***"}],"user":{"email":"***","name":"Ada","password":null}})");

    // A value far deeper than any parsed answer, as code might build it: logged without recursion.
    json root;
    json* current = &root;
    for (int i = 0; i < 100'000; ++i) current = &((*current)["n"] = json::object());
    (*current)["security_token"] = "s";
    const auto text = loggableJSON(root);
    EXPECT_NE(text.find(R"({"security_token":"***"})"), std::string::npos);
    EXPECT_EQ(text.find("\"s\""), std::string::npos);
}
