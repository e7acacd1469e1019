#include <Services/RemoteConfig.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::services {
namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("remote-config-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "remote.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& json) { std::ofstream(path_) << json; }

    ManualClockScope clock_;
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(RemoteConfigTest, FetchedValuesWinOverDefaultsOnlyOnceActivated) {
    write(R"({"ratio": 0.5, "flag": true, "name": "blue", "nested": {"x": 1}})");
    RemoteConfig config(path_);
    config.setDefaults({{"name", "red"}, {"other", "7"}});

    EXPECT_EQ(config.fetch(0), RemoteConfig::FetchStatus::success);
    EXPECT_EQ(config.value("name").stringValue, "red");
    EXPECT_TRUE(config.activate());

    EXPECT_EQ(config.value("name").source, RemoteConfig::Source::remote);
    EXPECT_EQ(config.value("name").stringValue, "blue");
    EXPECT_EQ(config.value("ratio").numberValue(), 0.5);
    EXPECT_TRUE(config.value("flag").boolValue());
    EXPECT_EQ(config.value("other").source, RemoteConfig::Source::defaultValue);
    EXPECT_EQ(config.value("missing").source, RemoteConfig::Source::staticValue);
    EXPECT_FALSE(config.value("missing").numberValue());
    EXPECT_EQ(config.remoteValues().count("nested"), 0u);
    EXPECT_EQ(config.remoteValues().size(), 3u);
}

TEST_F(RemoteConfigTest, AFetchYoungerThanTheAllowedAgeIsServedFromCache) {
    write(R"({"a": "1"})");
    RemoteConfig config(path_);
    ASSERT_EQ(config.fetch(100), RemoteConfig::FetchStatus::success);
    write(R"({"a": "2"})");

    clock_->advance(99);
    EXPECT_EQ(config.fetch(100), RemoteConfig::FetchStatus::throttled);
    EXPECT_EQ(config.fetch(0), RemoteConfig::FetchStatus::success);
    config.activate();
    EXPECT_EQ(config.value("a").stringValue, "2");
    EXPECT_EQ(config.lastMaxAge(), 0.0);
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheValuesFetchedBefore) {
    write(R"({"a": "1"})");
    RemoteConfig config(path_);
    config.fetch(0);
    config.activate();

    write("not json");
    EXPECT_EQ(config.fetch(0), RemoteConfig::FetchStatus::failure);
    std::filesystem::remove(path_);
    EXPECT_EQ(config.fetch(0), RemoteConfig::FetchStatus::failure);
    EXPECT_FALSE(config.activate());
    EXPECT_EQ(config.value("a").stringValue, "1");
}

}  // namespace
}  // namespace platform::services
