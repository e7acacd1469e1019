#include <LoggerTesting/RecordingLogHandler.h>

#include <Logger/Logger.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace mirevan {
namespace {

using testing::RecordingLogHandler;

class LoggerTest : public ::testing::Test {
protected:
    void TearDown() override { Logger::shared().setLogHandlers({}); }
};

TEST_F(LoggerTest, EntriesBeforeHandlersAreInstalledGoNowhereAndAreNotKept) {
    LogError("too early");
    auto handler = std::make_shared<RecordingLogHandler>();
    Logger::shared().setLogHandlers({handler});
    EXPECT_EQ(handler->calls(), 0);
    LogError("in time");
    ASSERT_EQ(handler->entries().size(), 1u);
    EXPECT_EQ(handler->entries()[0].text, "in time");
}

TEST_F(LoggerTest, EveryHandlerReceivesEveryEntryInListOrderEvenAfterARejection) {
    std::vector<std::string> order;
    struct Ordered : RecordingLogHandler {
        Ordered(std::vector<std::string>& order, std::string name, bool accepts)
            : RecordingLogHandler(accepts), order_(order), name_(std::move(name)) {}
        void log(const LogMessage& m, LogLevelFlag l, std::optional<LogCategoryFlag> c, std::string_view f,
                 std::string_view fn, std::uint32_t line) override {
            order_.push_back(name_);
            RecordingLogHandler::log(m, l, c, f, fn, line);
        }
        std::vector<std::string>& order_;
        std::string name_;
    };
    auto rejecting = std::make_shared<Ordered>(order, "first", false);
    auto accepting = std::make_shared<Ordered>(order, "second", true);
    Logger::shared().setLogHandlers({rejecting, accepting});

    LogWarn("one", LogCategoryFlag::chat);
    LogDebug("two");

    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
    ASSERT_EQ(accepting->entries().size(), 2u);
    EXPECT_EQ(accepting->entries()[0].category, LogCategoryFlag::chat);
    EXPECT_EQ(accepting->entries()[1].category, std::nullopt);
}

TEST_F(LoggerTest, ARejectingHandlerNeverBuildsTheMessage) {
    Logger::shared().setLogHandlers({std::make_shared<RecordingLogHandler>(false)});
    int built = 0;
    LogInfo([&] {
        ++built;
        return std::string("expensive");
    });
    EXPECT_EQ(built, 0);
}

TEST_F(LoggerTest, FreeFunctionsPassTheirLevelAndTheCallersLocation) {
    auto handler = std::make_shared<RecordingLogHandler>();
    Logger::shared().setLogHandlers({handler});
    // One call a line: each entry carries its own call's line.
    const std::uint32_t line = __LINE__ + 1;
    LogError("e");
    LogWarn("w");
    LogInfo("i");
    LogDebug("d");
    LogTrace("t");

    const auto entries = handler->entries();
    const std::vector<LogLevelFlag> levels{LogLevelFlag::error, LogLevelFlag::warning, LogLevelFlag::info,
                                           LogLevelFlag::debug, LogLevelFlag::trace};
    ASSERT_EQ(entries.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(entries[i].level, levels[i]);
        EXPECT_EQ(entries[i].line, line + i);
        EXPECT_NE(entries[i].file.find("LoggerTests.cpp"), std::string::npos);
        EXPECT_NE(entries[i].function.find("TestBody"), std::string::npos);
    }
}

TEST_F(LoggerTest, ObjectLayerMethodsMapToLevelAndCategory) {
    auto handler = std::make_shared<RecordingLogHandler>();
    Logger::shared().setLogHandlers({handler});
    using Method = void (*)(std::string_view, const char*, const char*, unsigned);
    struct Case {
        Method method;
        LogLevelFlag level;
        std::optional<LogCategoryFlag> category;
    };
    const Case cases[] = {
        {&QZLogger::logNetworkInfo, LogLevelFlag::info, LogCategoryFlag::network},
        {&QZLogger::logDatabaseInfo, LogLevelFlag::info, LogCategoryFlag::database},
        {&QZLogger::logAnalyticsInfo, LogLevelFlag::info, LogCategoryFlag::analytics},
        {&QZLogger::logChatInfo, LogLevelFlag::info, LogCategoryFlag::chat},
        {&QZLogger::logInfo, LogLevelFlag::info, std::nullopt},
        {&QZLogger::logError, LogLevelFlag::error, std::nullopt},
        {&QZLogger::logDebug, LogLevelFlag::debug, std::nullopt},
        {&QZLogger::logWarn, LogLevelFlag::warning, std::nullopt},
        {&QZLogger::logTrace, LogLevelFlag::trace, std::nullopt},
    };
    for (const auto& c : cases) c.method("text", "/src/QZChat.m", "-[QZChat send:]", 42);

    const auto entries = handler->entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, cases[i].level) << i;
        EXPECT_EQ(entries[i].category, cases[i].category) << i;
        EXPECT_EQ(entries[i].text, "text");
        EXPECT_EQ(entries[i].file, "/src/QZChat.m");
        EXPECT_EQ(entries[i].function, "-[QZChat send:]");
        EXPECT_EQ(entries[i].line, 42u);
    }
}

TEST_F(LoggerTest, LoggingFromManyThreadsAtOnceLosesNothing) {
    auto handler = std::make_shared<RecordingLogHandler>();
    Logger::shared().setLogHandlers({handler});
    constexpr int kThreads = 8;
    constexpr int kEntries = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEntries; ++i) {
                LogInfo([&] { return std::to_string(t) + ":" + std::to_string(i); });
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<std::string> seen;
    for (const auto& entry : handler->entries()) seen.insert(entry.text);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEntries));
}

TEST(LogFlagsTest, RawValuesOutsideTheListsNameNothing) {
    EXPECT_EQ(logLevelFlagFromRawValue(4), LogLevelFlag::trace);
    EXPECT_EQ(logCategoryFlagFromRawValue(15), LogCategoryFlag::navigation);
    for (long long raw : {-1LL, 5LL, 64LL}) EXPECT_EQ(logLevelFlagFromRawValue(raw), std::nullopt) << raw;
    for (long long raw : {-1LL, 7LL, 11LL, 16LL}) {
        EXPECT_EQ(logCategoryFlagFromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(LogFlagsTest, BitMasksFollowRawValues) {
    EXPECT_TRUE(LogCategories::all.contains(LogCategoryFlag::navigation));
    EXPECT_EQ(LogCategories::navigation.rawValue(), 32768);
    EXPECT_EQ(LogCategories::network.rawValue(), 1);
    EXPECT_FALSE(LogCategories::all.contains(LogCategories(1 << 7)));

    const LogLevel listed{LogLevelFlag::error, LogLevelFlag::warning, LogLevelFlag::info};
    EXPECT_EQ(listed, LogLevel::error | LogLevel::warning | LogLevel::info);
    EXPECT_EQ(listed.rawValue(), 7);
    EXPECT_TRUE(LogLevel::error.isSubset(listed));
    EXPECT_TRUE((listed - LogLevel::info).isDisjoint(LogLevel::info));
    EXPECT_EQ((listed ^ LogLevel(3)).rawValue(), 4);
    EXPECT_EQ(LogLevel::bit(static_cast<LogLevelFlag>(64)), 0);
}

}  // namespace
}  // namespace mirevan
