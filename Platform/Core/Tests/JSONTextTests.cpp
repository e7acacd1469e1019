// Hostile JSON text: nesting far deeper than any server answer, refused while parsing, and trees of
// any depth written out without running out of stack.

#include <Core/JSONCoding.h>
#include <Core/JSONText.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

std::string nestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

// A tree `depth` levels deep, built without the parser (so without its limit).
JSONValue deepTree(int depth) {
    JSONValue root;
    JSONValue* current = &root;
    for (int i = 0; i < depth; ++i) {
        *current = JSONValue::object({{"next", nullptr}});
        current = &(*current)["next"];
    }
    return root;
}

}  // namespace

TEST(JSONTextTests, RefusesTextNestedDeeperThanTheLimit) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"40,000 arrays", nestedArrays(40'000)},
        {"40,000 objects", nestedObjects(40'000)},
        {"one array past the limit", nestedArrays(kMaximumJSONDepth + 1)},
        {"one object past the limit", nestedObjects(kMaximumJSONDepth + 1)},
        {"deep and unterminated", std::string(40'000, '[')},
        {"deep inside a record", R"({"id": "x", "payload": )" + nestedArrays(40'000) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(parseJSON(c.text), DecodingError);
        try {
            JSONDecoder().decode<JSONValue>(c.text);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        }
    }
    // At the limit itself the text is read as it stands.
    EXPECT_EQ(serializeJSON(parseJSON(nestedArrays(kMaximumJSONDepth))), nestedArrays(kMaximumJSONDepth));
    EXPECT_EQ(parseJSON(nestedObjects(kMaximumJSONDepth)),
              JSONValue::parse(nestedObjects(kMaximumJSONDepth)));
    // Brackets inside strings are text, not nesting.
    const std::string bracketsInText = R"([")" + std::string(40'000, '[') + R"("])";
    EXPECT_EQ(parseJSON(bracketsInText)[0].get<std::string>().size(), 40'000u);
}

TEST(JSONTextTests, RefusesTextHoldingANulByte) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "{\"a\": 1}\0{\"b\": 2}"s,  // valid up to the NUL
        "[1]\0"s,
        "\0"s,
        "{\"a\": \"x\0y\"}"s,
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.size());
        EXPECT_THROW(parseJSON(text), DecodingError);
        EXPECT_THROW(JSONDecoder().decode<JSONValue>(text), DecodingError);
    }
    // Written escaped, a NUL is an ordinary character of a string.
    EXPECT_EQ(parseJSON(R"(["x\u0000y"])")[0].get<std::string>(), "x\0y"s);
}

TEST(JSONTextTests, SerializesLikeTheLibraryAndMasksChosenMembers) {
    const auto value = JSONValue::parse(
        R"({"a": [1, 2.5, "x\n\"", null, true, {}, []], "token": {"k": 1}, "b": {"token": "s", "n": null}})");
    EXPECT_EQ(serializeJSON(value), value.dump());
    EXPECT_EQ(serializeJSON(JSONValue("caf\xC3")), "\"caf\xEF\xBF\xBD\"");
    EXPECT_EQ(
        serializeJSON(value, [](std::string_view key,
                                const JSONValue& member) { return key == "token" && !member.is_null(); }),
        R"({"a":[1,2.5,"x\n\"",null,true,{},[]],"b":{"n":null,"token":"***"},"token":"***"})");
}

TEST(JSONTextTests, SerializesTreesOfAnyDepth) {
    const auto tree = deepTree(200'000);
    const auto text = serializeJSON(tree);
    EXPECT_EQ(text.size(), 200'000u * std::string(R"({"next":})").size() + std::string("null").size());
    EXPECT_EQ(text.substr(0, 18), R"({"next":{"next":{")");
}
