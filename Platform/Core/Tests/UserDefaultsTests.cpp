#include <Core/FileManager.h>
#include <Core/NotificationCenter.h>
#include <Core/UserDefaults.h>

#include <Runtime/Diagnostics.h>

#include <CoreTesting/FullDisk.h>
#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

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

TEST_F(UserDefaultsTests, UnreadableSuiteFileIsMovedAsideAndTheSuiteStartsEmpty) {
    const auto path = UserDefaults::suite("DevConfig")->filePath();
    auto aside = path;
    aside += ".corrupt";
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short",
         [&] { FileManager::defaultManager().write(Data("{\"customHost\": {\"string\": "), path); }},
        {"valid up to a NUL byte",
         [&] {
             FileManager::defaultManager().write(Data(std::string("{}\0{\"customHost\": 1}", 21)), path);
         }},
        {"not an object", [&] { FileManager::defaultManager().write(Data("[1, 2]"), path); }},
        // Stands for any file that exists but cannot be read (permissions, no free descriptors).
        {"cannot be read",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_directories(path / "x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::resetRegistry();
        std::filesystem::remove_all(aside);
        std::filesystem::remove_all(path);
        UserDefaults::suite("DevConfig")->set("customHost", std::string("h"));
        UserDefaults::resetRegistry();
        c.damage();

        std::vector<std::string> diagnostics;
        setDiagnosticSink([&](DiagnosticLevel level, std::string_view message) {
            if (level == DiagnosticLevel::error) diagnostics.emplace_back(message);
        });
        auto defaults = UserDefaults::suite("DevConfig");
        EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find("DevConfig"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(aside));
        EXPECT_FALSE(std::filesystem::exists(path));

        EXPECT_TRUE(defaults->set("customHost", std::string("again")));
        UserDefaults::resetRegistry();
        EXPECT_EQ(UserDefaults::suite("DevConfig")->stringForKey("customHost"), "again");
        setDiagnosticSink({});
    }
}

TEST_F(UserDefaultsTests, AnEntryThatCannotBeReadIsReportedAndKeptWhileTheOthersLoad) {
    const auto path = UserDefaults::suite("standard")->filePath();
    UserDefaults::resetRegistry();
    FileManager::defaultManager().createDirectory(path.parent_path());
    FileManager::defaultManager().write(
        Data(
            R"({"good": {"int": 1}, "bad": {"int": "x"}, "newer": {"colour": "red"}, "last": {"bool": true}})"),
        path);
    std::vector<std::string> diagnostics;
    setDiagnosticSink([&](DiagnosticLevel level, std::string_view message) {
        if (level == DiagnosticLevel::error) diagnostics.emplace_back(message);
    });

    auto defaults = UserDefaults::standard();
    EXPECT_EQ(defaults->integerForKey("good"), 1);
    EXPECT_TRUE(defaults->boolForKey("last"));
    EXPECT_FALSE(defaults->object("bad"));
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_NE(diagnostics[0].find("\"bad\""), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[1].find("\"newer\""), std::string::npos) << diagnostics[1];

    // Another write keeps the entries it could not read as they were; setting one replaces it.
    defaults->set("added", std::int64_t{2});
    defaults->set("bad", std::int64_t{3});
    const auto written = nlohmann::json::parse(FileManager::defaultManager().contents(path).toString());
    EXPECT_EQ(written["newer"], nlohmann::json::parse(R"({"colour": "red"})"));
    EXPECT_EQ(written["bad"], nlohmann::json::parse(R"({"int": 3})"));
    UserDefaults::resetRegistry();
    EXPECT_EQ(UserDefaults::standard()->integerForKey("added"), 2);
    EXPECT_EQ(UserDefaults::standard()->integerForKey("good"), 1);
}

TEST_F(UserDefaultsTests, AWriteThatCannotBeSavedChangesNothingAndIsReported) {
    auto defaults = UserDefaults::suite("PersonalDefaultsStorage");
    defaults->set("kept", std::string("old"));
    std::vector<std::string> changed;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        std::string(UserDefaults::didChangeNotification), defaults.get(),
        [&](const Notification& n) { changed.push_back(std::any_cast<std::string>(n.userInfo.at("key"))); });
    std::vector<std::string> diagnostics;
    setDiagnosticSink([&](DiagnosticLevel level, std::string_view message) {
        if (level == DiagnosticLevel::error) diagnostics.emplace_back(message);
    });
    {
        FullDisk full;
        EXPECT_FALSE(defaults->set("kept", std::string("new")));
        EXPECT_FALSE(defaults->set("added", std::int64_t{1}));
        EXPECT_FALSE(defaults->removeObject("kept"));
    }
    EXPECT_EQ(defaults->stringForKey("kept"), "old");
    EXPECT_FALSE(defaults->object("added"));
    EXPECT_TRUE(changed.empty());
    ASSERT_EQ(diagnostics.size(), 3u);
    EXPECT_NE(diagnostics[1].find("\"added\""), std::string::npos) << diagnostics[1];

    UserDefaults::resetRegistry();  // as after a restart
    EXPECT_EQ(UserDefaults::suite("PersonalDefaultsStorage")->stringForKey("kept"), "old");
    EXPECT_FALSE(UserDefaults::suite("PersonalDefaultsStorage")->object("added"));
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

TEST_F(UserDefaultsTests, TemporaryFilesOfWritesCutShortByAKillAreRemovedAtLoad) {
    const auto path = UserDefaults::standard()->filePath();
    UserDefaults::standard()->set("kept", true);
    UserDefaults::resetRegistry();
    const auto folder = path.parent_path();
    const auto name = path.filename().string();
    for (const auto& left : {"." + name + ".a1B2c3", "." + name + ".Zz9yY8"})
        FileManager::defaultManager().write(Data("{\"half"), folder / left);
    const std::string others[] = {"." + name + ".bak", name + ".corrupt", ".other.json.a1B2c3"};
    for (const auto& other : others) FileManager::defaultManager().write(Data("x"), folder / other);

    EXPECT_TRUE(UserDefaults::standard()->boolForKey("kept"));
    std::vector<std::string> expected = {others[0], others[2], name, others[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileManager::defaultManager().contentsOfDirectory(folder), expected);
}
