#include <Utilities/LogMasking.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace mirevan;
using nlohmann::json;

TEST(LogMaskingTests, SecretKeysAreMatchedBySubstringInAnyLetterCase) {
    for (const char* key : {"password", "old_password", "new_password", "Password", "auth_token", "authToken",
                            "token", "access_token", "security_token", "client_secret", "email", "Email",
                            "user_email", "birthday", "birthday_iso", "phone", "phone_number", "dob", "DOB"})
        EXPECT_TRUE(isSecretLogKey(key)) << key;
    for (const char* key : {"name", "id", "first_name", "text", "created_at", "", "adobe", "dobby"})
        EXPECT_FALSE(isSecretLogKey(key)) << key;
}

TEST(LogMaskingTests, JSONMasksWholeValuesUnderSecretKeysAtAnyDepth) {
    EXPECT_EQ(loggableJSON(json::parse(R"({"user": {"email": "a@b.c", "password": null, "name": "Ada"},
                                           "list": [{"token": {"value": "t", "expires": 1}}],
                                           "newPassword": ["p"], "birthday": "2000-01-01"})")),
              R"({"birthday":"***","list":[{"token":"***"}],"newPassword":"***",)"
              R"("user":{"email":"***","name":"Ada","password":null}})");

    // A value far deeper than any parsed answer, as code might build it: logged without recursion.
    json root;
    json* current = &root;
    for (int i = 0; i < 100'000; ++i) current = &((*current)["n"] = json::object());
    (*current)["security_token"] = "s";
    const auto text = loggableJSON(root);
    EXPECT_NE(text.find(R"({"security_token":"***"})"), std::string::npos);
    EXPECT_EQ(text.find("\"s\""), std::string::npos);
}

TEST(LogMaskingTests, BodiesThatAreNotAJSONObjectOrArrayAreMaskedWhole) {
    EXPECT_EQ(loggableBody(R"({"Email":"a@b.c","n":[{"access_token":5}]})"),
              R"({"Email":"***","n":[{"access_token":"***"}]})");
    const struct {
        std::string body;
        std::string logged;
    } cases[] = {
        {"email=a%40b.c&password=p", "*** (24 bytes)"},
        {"--b\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\na@b.c\r\n--b--\r\n", "*** (67 bytes)"},
        {R"("a@b.c")", "*** (7 bytes)"},
        {"not json", "*** (8 bytes)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(loggableBody(c.body), c.logged) << c.body;

    // A body nested 40,000 deep with a secret at the bottom: masked, without overflowing the stack.
    std::string deep;
    for (int i = 0; i < 40'000; ++i) deep += R"({"n":)";
    deep += R"({"password":"secret"})" + std::string(40'000, '}');
    const auto masked = loggableBody(deep);
    EXPECT_NE(masked.find(R"({"password":"***"})"), std::string::npos);
    EXPECT_EQ(masked.find("secret"), std::string::npos);
}

TEST(LogMaskingTests, URLsKeepTheirQueryNamesButNotTheirValues) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://h/api/images?image_url=https%3A%2F%2Fs3%2Fa.jpg%3Fsig%3Dx",
         "https://h/api/images?image_url=***"},
        {"https://h/p?a=1&b=&flag&c=3#frag", "https://h/p?a=***&b=***&flag&c=***"},
        {"https://h/p?", "https://h/p?"},
        {"https://h/p/q", "https://h/p/q"},
    };
    for (const auto& c : cases) EXPECT_EQ(loggableURL(c.url), c.logged) << c.url;
}
