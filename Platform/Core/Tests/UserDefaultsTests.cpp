#include <Core/FileManager.h>
#include <Core/NotificationCenter.h>
#include <Core/UserDefaults.h>

#include <Runtime/Diagnostics.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class UserDefaultsTests : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::resetRegistry(); }
    void TearDown() override {
        UserDefaults::resetRegistry();
        setDiagnosticSink({});
    }
    TemporaryHome home;
};

}  // namespace

TEST_F(UserDefaultsTests, OneStorePerSuitePersistedWithItsTypes) {
    auto a = UserDefaults::suite("PersonalDefaultsStorage");
    auto b = UserDefaults::suite("PersonalDefaultsStorage");
    EXPECT_EQ(a, b);
    a->set("flag", true);
    a->set("blob", Data("true"));
    a->set("when", Date(12.5));
    a->set("ids", std::vector<std::string>{"x", "y"});
    UserDefaults::suite("other")->set("flag", false);

    UserDefaults::resetRegistry();  // as after a restart
    auto reloaded = UserDefaults::suite("PersonalDefaultsStorage");
    EXPECT_NE(reloaded, a);
    EXPECT_TRUE(reloaded->boolForKey("flag"));
    EXPECT_EQ(reloaded->dataForKey("blob"), Data("true"));
    EXPECT_EQ(reloaded->dateForKey("when"), Date(12.5));
    EXPECT_EQ(reloaded->stringArrayForKey("ids"), (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(reloaded->dataForKey("flag"));  // another kind of object reads as absent
    EXPECT_FALSE(UserDefaults::suite("other")->boolForKey("flag"));
}

TEST_F(UserDefaultsTests, TypedReadsConvertLikeThePlatform) {
    auto defaults = UserDefaults::suite("s");
    struct Case {
        UserDefaults::Value value;
        bool asBool;
        std::int64_t asInteger;
    };
    const std::vector<Case> cases = {
        {true, true, 1},
        {std::int64_t{0}, false, 0},
        {std::int64_t{7}, true, 7},
        {2.9, true, 2},
        {std::string("YES"), true, 1},
        {std::string("42"), true, 42},
        {std::string("abc"), false, 0},
        {Data("1"), false, 0},
    };
    for (const auto& c : cases) {
        defaults->set("k", c.value);
        EXPECT_EQ(defaults->boolForKey("k"), c.asBool) << c.value.index();
        EXPECT_EQ(defaults->integerForKey("k"), c.asInteger) << c.value.index();
    }
    EXPECT_FALSE(defaults->boolForKey("missing"));
    EXPECT_EQ(defaults->stringForKey("missing"), std::nullopt);
}

TEST_F(UserDefaultsTests, CorruptSuiteFileIsMovedAsideAndTheSuiteStartsEmpty) {
    auto path = UserDefaults::suite("DevConfig")->filePath();
    UserDefaults::suite("DevConfig")->set("customHost", std::string("h"));
    UserDefaults::resetRegistry();
    FileManager::defaultManager().write(Data("{\"customHost\": {\"string\": "), path);

    std::vector<std::string> diagnostics;
    setDiagnosticSink([&](DiagnosticLevel level, std::string_view message) {
        if (level == DiagnosticLevel::error) diagnostics.emplace_back(message);
    });
    auto defaults = UserDefaults::suite("DevConfig");
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("DevConfig"), std::string::npos);
    auto aside = path;
    aside += ".corrupt";
    EXPECT_EQ(FileManager::defaultManager().contents(aside).toString(), "{\"customHost\": {\"string\": ");

    defaults->set("customHost", std::string("again"));
    UserDefaults::resetRegistry();
    EXPECT_EQ(UserDefaults::suite("DevConfig")->stringForKey("customHost"), "again");
}

TEST_F(UserDefaultsTests, ChangesAndRemovalOfTheDomainAreAnnounced) {
    auto defaults = UserDefaults::suite("PersonalDefaultsStorage");
    std::vector<std::string> changed;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        std::string(UserDefaults::didChangeNotification), defaults.get(),
        [&](const Notification& n) { changed.push_back(std::any_cast<std::string>(n.userInfo.at("key"))); });
    defaults->set("a", std::int64_t{1});
    defaults->set("b", std::int64_t{2});
    defaults->removeObject("a");
    defaults->removeObject("never-set");
    UserDefaults::removePersistentDomain("PersonalDefaultsStorage");
    EXPECT_EQ(changed, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_FALSE(defaults->object("b"));
    EXPECT_FALSE(FileManager::defaultManager().fileExists(defaults->filePath()));
}
