#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>

#include <Experiments/FileExperimentsConfigStorage.h>
#include <MirevanApi/ApiError.h>
#include <Networking/ApiClientProtocol.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace mirevan {
namespace {

// Answers every request with the queued bodies in turn, or fails once they run out.
class ScriptedApiClient final : public ApiClientProtocol {
public:
    platform::Task<void> download(std::shared_ptr<const ApiRequestBase>, platform::URL) override {
        throw std::logic_error("not used");
    }
    platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request) override {
        paths.push_back(request->path());
        if (answers.empty()) throw std::runtime_error("backend unreachable");
        auto answer = answers.front();
        answers.erase(answers.begin());
        co_return platform::Data(std::string_view(answer));
    }

    std::vector<std::string> answers;
    std::vector<std::string> paths;
};

const MirevanFeatureFlag onByDefault{"on_by_default", true};
const MirevanFeatureFlag offByDefault{"off_by_default", false};

class FeatureFlagsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "flags-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        store_ = std::make_shared<FileExperimentsConfigStorage>("user-1", root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::shared_ptr<FeatureFlagsService> make(std::optional<double> lifetime = 3600,
                                              FeatureFlagsService::ForcedValue forced = {}) {
        return std::make_shared<FeatureFlagsService>(api_, store_, lifetime, std::move(forced));
    }

    static std::string answer(bool offByDefaultValue, const std::string& cohort) {
        return R"({"features": [{"feature_name": "off_by_default", "feature_value": )" +
               std::string(offByDefaultValue ? "true" : "false") + R"(}, {"feature_name": "on_by_default"}],
                  "backend_cohort_ids": [")" +
               cohort + R"("]})";
    }

    platform::ManualClockScope clock_;
    std::filesystem::path root_;
    std::shared_ptr<ScriptedApiClient> api_ = std::make_shared<ScriptedApiClient>();
    std::shared_ptr<FileExperimentsConfigStorage> store_;
};

TEST_F(FeatureFlagsServiceTest, ServerValuesWinOverDefaultsAndAreStored) {
    api_->answers = {answer(true, "c1")};
    auto service = make();
    platform::blockingWait(service->loadInitialConfiguration());

    EXPECT_EQ(api_->paths, std::vector<std::string>{"feature_flags"});
    EXPECT_TRUE(service->isEnabled(offByDefault));
    // The element without a value did not decode: the default stands.
    EXPECT_TRUE(service->isEnabled(onByDefault));
    EXPECT_EQ(service->sessionCohorts(), std::vector<std::string>{"c1"});
    ASSERT_TRUE(store_->load());
    EXPECT_EQ(store_->load()->features, (std::map<std::string, bool>{{"off_by_default", true}}));
}

TEST_F(FeatureFlagsServiceTest, BackendFailureLeavesTheDefaults) {
    auto service = make();
    platform::blockingWait(service->loadInitialConfiguration());
    EXPECT_TRUE(service->isEnabled(onByDefault));
    EXPECT_FALSE(service->isEnabled(offByDefault));
    EXPECT_TRUE(service->sessionCohorts().empty());

    api_->answers = {"{\"features\": 3}"};
    platform::blockingWait(service->loadInitialConfiguration());
    EXPECT_FALSE(service->isEnabled(offByDefault));
}

TEST_F(FeatureFlagsServiceTest, StoredFlagsAreUsedUntilTheCacheLifetimeEnds) {
    api_->answers = {answer(true, "first")};
    platform::blockingWait(make()->loadInitialConfiguration());

    clock_->advance(3599);
    auto fresh = make();
    platform::blockingWait(fresh->loadInitialConfiguration());
    EXPECT_EQ(api_->paths.size(), 1u);
    EXPECT_EQ(fresh->sessionCohorts(), std::vector<std::string>{"first"});

    clock_->advance(1);
    api_->answers = {answer(false, "second")};
    auto expired = make();
    platform::blockingWait(expired->loadInitialConfiguration());
    EXPECT_EQ(api_->paths.size(), 2u);
    EXPECT_FALSE(expired->isEnabled(offByDefault));
    EXPECT_EQ(expired->sessionCohorts(), std::vector<std::string>{"second"});

    // Without a lifetime the server is always asked.
    api_->answers = {answer(true, "third")};
    platform::blockingWait(make(std::nullopt)->loadInitialConfiguration());
    EXPECT_EQ(api_->paths.size(), 3u);
}

TEST_F(FeatureFlagsServiceTest, AConfigStampedInTheFutureIsNotFresh) {
    api_->answers = {answer(true, "first")};
    platform::blockingWait(make()->loadInitialConfiguration());
    clock_->setNow(platform::ManualClock::kDefaultNow - 60);
    api_->answers = {answer(false, "second")};
    platform::blockingWait(make()->loadInitialConfiguration());
    EXPECT_EQ(api_->paths.size(), 2u);
}

TEST_F(FeatureFlagsServiceTest, TheForcedValueWinsWhenItGivesOne) {
    api_->answers = {answer(true, "c")};
    auto service = make(3600, [](const MirevanFeatureFlag& flag) -> std::optional<bool> {
        if (flag.featureName == "off_by_default") return false;
        return std::nullopt;
    });
    platform::blockingWait(service->loadInitialConfiguration());
    EXPECT_FALSE(service->isEnabled(offByDefault));
    EXPECT_TRUE(service->isEnabled(onByDefault));
}

}  // namespace
}  // namespace mirevan
