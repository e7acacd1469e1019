// Decoding from and encoding into an already parsed tree, in a file that sees the whole JSON
// library (as the code that receives parsed socket payloads does).

#include <Core/JSONCoding.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Suggestion {
    std::string id;
    std::optional<std::string> text;
    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("text", text);
    }
};

}  // namespace

TEST(JSONTreeTests, DecodesFromAndEncodesIntoParsedTrees) {
    nlohmann::json payload = {{"suggestions", {{{"id", "a"}, {"text", "hi"}}, {{"id", "b"}}}}};
    auto suggestions = JSONDecoder().decodeValue<std::vector<Suggestion>>(payload["suggestions"]);
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[1].id, "b");
    EXPECT_EQ(suggestions[1].text, std::nullopt);
    EXPECT_EQ(JSONDecoder().decode<Suggestion>(R"({"id":"c"})").id, "c");

    nlohmann::json out;
    JSONEncoder().encodeValue(suggestions, out);
    EXPECT_EQ(out, payload["suggestions"]);

    // Raw JSON fields pass through untouched.
    auto raw = JSONDecoder().decode<std::map<std::string, nlohmann::json>>(R"({"p":{"x":[1,null]}})");
    EXPECT_EQ(raw.at("p"), (nlohmann::json{{"x", {1, nullptr}}}));
}
