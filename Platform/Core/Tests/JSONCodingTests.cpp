#include <Core/JSONCoding.h>
#include <Core/URL.h>
#include <Core/UUID.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

enum class Mood { happy, sad, unknown };
constexpr auto codingRawValues(Mood) {
    return rawValues<Mood>({{Mood::happy, "happy"}, {Mood::sad, "sad"}, {Mood::unknown, "unknown"}})
        .withFallback(Mood::unknown);
}

enum class Action { add, remove };
constexpr auto codingRawValues(Action) {
    return rawValues<Action>({{Action::add, "add"}, {Action::remove, "remove"}});
}

enum class Level { low = 1, high = 2 };
constexpr auto codingRawValues(Level) {
    return intRawValues<Level>({{Level::low, 10}, {Level::high, 20}});
}

struct Author {
    std::string id;
    std::optional<std::string> name;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("name", name);
    }
    friend bool operator==(const Author&, const Author&) = default;
};

struct Message {
    std::string id;
    int count = 0;
    Author author;
    std::vector<std::string> tags;
    bool read = false;
    std::optional<Mood> mood;
    Date createdAt;
    std::string city;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("count", count);
        c("author", author);
        c("tags", tags, std::vector<std::string>{});
        c("is_read", read, false);
        c("mood", mood);
        c("created_at", createdAt);
        c(keyPath("location", "city"), city);
    }
    friend bool operator==(const Message&, const Message&) = default;
};

// A record whose payload sits beside its own keys, like an error body with an error code.
struct ErrorBody {
    std::optional<std::string> message;
    struct Payload {
        int code = 0;
        template <class Coder>
        void coding(Coder& c) {
            c("error_code", code);
        }
    } payload;

    template <class Coder>
    void coding(Coder& c) {
        c("error_message", message);
        c.inlined(payload);
    }
};

// A value with rules of its own: hexadecimal text.
struct Hex {
    std::uint64_t value = 0;
    static constexpr std::string_view codingTypeName = "Hex";

    static Hex decode(const Decoder& decoder) {
        std::string text = decoder.decodeString();
        try {
            std::size_t used = 0;
            auto v = std::stoull(text, &used, 16);
            if (used == text.size()) return {v};
        } catch (const std::exception&) {
        }
        throw decoder.dataCorrupted("Value " + text + " is not representable as hex Int");
    }
    void encode(Encoder& encoder) const {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
        encoder.encodeString(buffer);
    }
};

template <class T>
DecodingError decodingError(std::string_view json, const JSONDecoder& decoder = {}) {
    try {
        decoder.decode<T>(json);
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error: " << json;
    return DecodingError::dataCorrupted({});
}

}  // namespace

TEST(JSONCodingTests, DecodesAndEncodesADeclaredRecord) {
    const std::string json = R"({"author":{"id":"u1"},"count":3,"created_at":0,"id":"m1",)"
                             R"("is_read":null,"location":{"city":"Oslo"},"mood":"sad"})";
    auto message = JSONDecoder().decode<Message>(json);
    EXPECT_EQ(message.id, "m1");
    EXPECT_EQ(message.count, 3);
    EXPECT_EQ(message.author, (Author{"u1", std::nullopt}));
    EXPECT_TRUE(message.tags.empty());
    EXPECT_FALSE(message.read);
    EXPECT_EQ(message.mood, Mood::sad);
    EXPECT_EQ(message.createdAt.timeIntervalSinceReferenceDate(), 0);
    EXPECT_EQ(message.city, "Oslo");

    // Absent optionals are left out; defaulted fields are always written.
    EXPECT_EQ(JSONEncoder().encodeToString(message),
              R"({"author":{"id":"u1"},"count":3,"created_at":0.0,"id":"m1","is_read":false,)"
              R"("location":{"city":"Oslo"},"mood":"sad","tags":[]})");
    EXPECT_EQ(JSONDecoder().decode<Message>(JSONEncoder().encode(message)), message);
}

TEST(JSONCodingTests, ReportsTheKindPathAndTextOfEachFailure) {
    struct Case {
        std::string json;
        DecodingError::Kind kind;
        std::string path;
        std::string description;
    };
    const std::string base = R"("id":"m","count":1,"created_at":0,"location":{"city":"x"})";
    const std::vector<Case> cases = {
        {R"({"count":1,"created_at":0,"author":{"id":"a"},"location":{"city":"x"}})",
         DecodingError::Kind::keyNotFound, "",
         R"(No value associated with key CodingKeys(stringValue: "id", intValue: nil) ("id").)"},
        {"{" + base + R"(,"author":{"id":5}})", DecodingError::Kind::typeMismatch, "author.id",
         "Expected to decode String but found a number instead."},
        {"{" + base + R"(,"author":{"id":null}})", DecodingError::Kind::valueNotFound, "author.id",
         "Expected String value but found null instead."},
        {"{" + base + R"(,"author":{"id":"a"},"tags":["a",7]})", DecodingError::Kind::typeMismatch, "tags[1]",
         "Expected to decode String but found a number instead."},
        {R"({"id":"m","count":1.5,"created_at":0,"author":{"id":"a"},"location":{"city":"x"}})",
         DecodingError::Kind::dataCorrupted, "count", "Parsed JSON number <1.5> does not fit in Int32."},
        {R"({"id":"m","count":1,"created_at":0,"author":{"id":"a"},"location":{}})",
         DecodingError::Kind::keyNotFound, "location",
         R"(No value associated with key CodingKeys(stringValue: "city", intValue: nil) ("city").)"},
        {R"({"id":"m","count":1,"created_at":0,"author":{"id":"a"}})", DecodingError::Kind::keyNotFound, "",
         R"(No value associated with key CodingKeys(stringValue: "location", intValue: nil) ("location").)"},
        {"[1]", DecodingError::Kind::typeMismatch, "",
         "Expected to decode Dictionary<String, Any> but found an array instead."},
        {"{\"id\":", DecodingError::Kind::dataCorrupted, "", "The given data was not valid JSON."},
    };
    for (const auto& c : cases) {
        auto error = decodingError<Message>(c.json);
        EXPECT_EQ(error.kind(), c.kind) << c.json;
        EXPECT_EQ(describeCodingPath(error.codingPath()), c.path) << c.json;
        EXPECT_EQ(error.debugDescription(), c.description) << c.json;
    }
    EXPECT_EQ(decodingError<Message>("{\"id\":").localizedDescription(),
              "The data couldn’t be read because it isn’t in the correct format.");
    EXPECT_EQ(decodingError<Message>("{}").localizedDescription(),
              "The data couldn’t be read because it is missing.");
}

TEST(JSONCodingTests, EnumsUseRawValuesAndTheirFallback) {
    EXPECT_EQ(JSONDecoder().decode<Mood>(R"("happy")"), Mood::happy);
    EXPECT_EQ(JSONDecoder().decode<Mood>(R"("ecstatic")"), Mood::unknown);
    EXPECT_EQ(decodingError<Mood>("3").kind(), DecodingError::Kind::typeMismatch);

    auto error = decodingError<std::vector<Action>>(R"(["add","jump"])");
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(error.debugDescription(), "Cannot initialize Action from invalid String value jump");
    EXPECT_EQ(describeCodingPath(error.codingPath()), "[1]");

    EXPECT_EQ(JSONDecoder().decode<Level>("20"), Level::high);
    EXPECT_EQ(JSONEncoder().encodeToString(std::vector<Level>{Level::low}), "[10]");
    EXPECT_EQ(caseMatching<Action>(std::string_view("remove")), Action::remove);
    EXPECT_EQ(rawValue(Action::add), "add");
}

TEST(JSONCodingTests, InlinedValuesShareTheRecordsObject) {
    auto body = JSONDecoder().decode<ErrorBody>(R"({"error_message":"Bad","error_code":7})");
    EXPECT_EQ(body.message, "Bad");
    EXPECT_EQ(body.payload.code, 7);
    EXPECT_EQ(JSONEncoder().encodeToString(body), R"({"error_code":7,"error_message":"Bad"})");
    EXPECT_EQ(decodingError<ErrorBody>(R"({"error_message":"Bad"})").kind(),
              DecodingError::Kind::keyNotFound);
}

TEST(JSONCodingTests, CustomDecodingErrorsCarryTheValuesPath) {
    auto error = decodingError<std::map<std::string, Hex>>(R"({"a":"ff","b":"zz"})");
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(describeCodingPath(error.codingPath()), "b");
    EXPECT_EQ(error.debugDescription(), "Value zz is not representable as hex Int");
    EXPECT_EQ(JSONEncoder().encodeToString(std::vector<Hex>{{255}, {0}}), R"(["ff","0"])");
    EXPECT_EQ(codingTypeName<std::optional<std::vector<Hex>>>(), "Optional<Array<Hex>>");
}

TEST(JSONCodingTests, MapsWithoutTextKeysAreFlatArrays) {
    std::map<int, bool> flags{{1, true}, {2, false}};
    EXPECT_EQ(JSONEncoder().encodeToString(flags), "[1,true,2,false]");
    EXPECT_EQ(JSONDecoder().decode<decltype(flags)>("[1,true,2,false]"), flags);
    EXPECT_EQ(decodingError<decltype(flags)>("[1,true,2]").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(JSONEncoder().encodeToString(std::map<std::string, int>{{"b", 2}, {"a", 1}}),
              R"({"a":1,"b":2})");
}

TEST(JSONCodingTests, NumbersKeepTheirRangeAndBoolsStayBools) {
    EXPECT_EQ(JSONDecoder().decode<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(JSONDecoder().decode<std::int64_t>("2.0"), 2);
    EXPECT_EQ(decodingError<std::uint8_t>("256").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingError<std::uint64_t>("-1").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingError<bool>("1").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingError<int>("true").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(JSONDecoder().decode<double>("3"), 3.0);

    try {
        JSONEncoder().encode(std::vector<double>{1, std::nan("")});
        ADD_FAILURE() << "NaN encoded";
    } catch (const EncodingError& error) {
        EXPECT_EQ(describeCodingPath(error.codingPath()), "[1]");
        EXPECT_NE(std::string(error.what()).find("at '[1]'"), std::string::npos) << error.what();
    }
}

TEST(JSONCodingTests, DatesFollowTheChosenStrategy) {
    const Date date(1'700'000'000.5);
    struct Case {
        DateEncodingStrategy encoding;
        DateDecodingStrategy decoding;
        std::string json;
    };
    const std::vector<Case> cases = {
        {DateEncodingStrategy::deferredToDate(), DateDecodingStrategy::deferredToDate(), "721692800.5"},
        {DateEncodingStrategy::secondsSince1970(), DateDecodingStrategy::secondsSince1970(), "1700000000.5"},
        {DateEncodingStrategy::millisecondsSince1970(), DateDecodingStrategy::millisecondsSince1970(),
         "1700000000500.0"},
    };
    for (const auto& c : cases) {
        JSONEncoder encoder;
        encoder.dateEncodingStrategy = c.encoding;
        JSONDecoder decoder;
        decoder.dateDecodingStrategy = c.decoding;
        EXPECT_EQ(encoder.encodeToString(date), c.json);
        EXPECT_EQ(decoder.decode<Date>(c.json), date);
    }

    JSONDecoder iso;
    iso.dateDecodingStrategy = DateDecodingStrategy::iso8601();
    EXPECT_EQ(iso.decode<Date>(R"("2023-11-14T22:13:20Z")"), Date(1'700'000'000));
    auto error = decodingError<Date>(R"("2023-11-14 22:13:20")", iso);
    EXPECT_EQ(error.debugDescription(), "Expected date string to be ISO8601-formatted.");
}

TEST(JSONCodingTests, URLsUUIDsAndDataUseTheirTextForms) {
    auto url = JSONDecoder().decode<URL>(R"("https://example.com/a?b=1")");
    EXPECT_EQ(url.host(), "example.com");
    EXPECT_EQ(decodingError<URL>(R"("not a url")").debugDescription(), "Invalid URL string.");
    auto uuid = JSONDecoder().decode<UUID>(R"("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")");
    EXPECT_EQ(JSONEncoder().encodeToString(uuid), R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")");
    EXPECT_EQ(JSONEncoder().encodeToString(Data("hi")), R"("aGk=")");
    EXPECT_EQ(JSONDecoder().decode<Data>(R"("aGk=")").toString(), "hi");
}
