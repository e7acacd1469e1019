#include <Mirevan/GeneralEntities/WorldImages/WorldImagesInteractor.h>
#include <Mirevan/Model/DTO/PersonalBotAPI.h>
#include <Mirevan/Tests/RestApiFixture.h>

#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>
#include <Graphics/Image.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

using namespace mirevan;

namespace {

// The 3D scene's stand-in: each photo is a small JPEG in a folder, handed to the handler at once;
// a look it cannot render gives an error result instead.
class SceneStandIn final : public WorldImagesCreator {
public:
    explicit SceneStandIn(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::vector<AvatarPhotoType> asked;
    std::atomic<bool> renders{true};

    platform::Task<void> createAvatarPhotos(std::vector<AvatarPhotoType> types, Handler handler) override {
        Results results;
        for (const auto& type : types) {
            asked.push_back(type);
            if (!renders) {
                results.push_back({type, std::make_exception_ptr(platform::Error("The scene is busy"))});
                continue;
            }
            const auto file = folder_ / (std::to_string(asked.size()) + ".jpg");
            platform::gfx::Image picture(8, 8);
            picture.fill(platform::gfx::Color::rgb255(90, 60, 200));
            const auto bytes = picture.jpegData();
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            results.push_back({type, platform::URL::fileURL(file)});
        }
        auto submit = handler(std::move(results), types.front());
        co_await std::move(submit);
    }

private:
    std::filesystem::path folder_;
};

// Runs `beforeAnswer` once, when the first upload has reached the backend and before its answer
// comes back to the interactor.
class FirstUploadHook final : public ApiClientProtocol {
public:
    FirstUploadHook(std::shared_ptr<ApiClientProtocol> inner,
                    std::function<platform::Task<void>()> beforeAnswer)
        : inner_(std::move(inner)), beforeAnswer_(std::move(beforeAnswer)) {}
    platform::Task<void> download(std::shared_ptr<const ApiRequestBase> request,
                                  platform::URL destination) override {
        return inner_->download(std::move(request), std::move(destination));
    }
    platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request) override {
        return hooked(inner_, std::move(request), fired_ ? nullptr : &beforeAnswer_, &fired_);
    }

private:
    static platform::Task<platform::Data> hooked(std::shared_ptr<ApiClientProtocol> inner,
                                                 std::shared_ptr<const ApiRequestBase> request,
                                                 std::function<platform::Task<void>()>* beforeAnswer,
                                                 bool* fired) {
        auto answer = co_await inner->data(std::move(request));
        if (beforeAnswer) {
            *fired = true;
            auto hook = (*beforeAnswer)();
            co_await std::move(hook);
        }
        co_return answer;
    }
    std::shared_ptr<ApiClientProtocol> inner_;
    std::function<platform::Task<void>()> beforeAnswer_;
    bool fired_ = false;
};

class WorldImagesInteractorTests : public RestApiFixture {
protected:
    platform::TemporaryHome home;
    std::shared_ptr<PersonalDefaultsStorage> defaults = std::make_shared<PersonalDefaultsStorage>();
    std::shared_ptr<SceneStandIn> scene =
        std::make_shared<SceneStandIn>(platform::FileManager::defaultManager().temporaryDirectory());
    BotImagesState::Meta lookA{{"hair_bob_03", "top_hoodie_01"}, "female_avatar_04", 27.5f, {{"chest", 40}}};
    BotImagesState::Meta lookB{{"hair_bob_03", "top_hoodie_01"}, "female_avatar_04", 28.f, {{"chest", 40}}};
    std::shared_ptr<std::atomic<bool>> wearsB = std::make_shared<std::atomic<bool>>(false);

    WorldImagesInteractor::LookProvider look() {
        return [wearsB = wearsB, a = lookA, b = lookB]() -> std::optional<BotImagesState::Meta> {
            return *wearsB ? b : a;
        };
    }
    std::optional<BotImagesState> record() {
        return defaults
            ->entry<std::optional<BotImagesState>>(PersonalDefaultsStorage::Keys::botPhotosState,
                                                   std::nullopt)
            .value();
    }
    std::vector<std::string> uploadPaths() {
        std::vector<std::string> kinds;
        for (const auto& request : server.receivedRequests()) {
            if (request.path.ends_with("upload_with_pose")) kinds.push_back("selfie");
            if (request.path.ends_with("upload_romantic_photo")) kinds.push_back("hot");
        }
        return kinds;
    }
};

}  // namespace

TEST_F(WorldImagesInteractorTests, AFirstRunUploadsAllTwentyFourPhotosAlternatingAndRecordsThem) {
    auto interactor = std::make_shared<WorldImagesInteractor>(apiClient, scene, defaults, look());
    run(interactor->createPhotosIfNeeded()).result();
    ASSERT_TRUE(record());
    ASSERT_TRUE(waitFor(
        [&] { return record()->uploadedSelfies.size() == 14 && record()->uploadedHotPhotos.size() == 10; }));

    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) expected.insert(expected.end(), {"selfie", "hot"});
    expected.insert(expected.end(), 4, "selfie");
    EXPECT_EQ(uploadPaths(), expected);
    EXPECT_EQ(record()->meta, lookA);
    for (const auto& type : scene->asked)
        EXPECT_EQ(type.outfitIds,
                  type.kind == AvatarPhotoType::Kind::hot ? lookA.activeVariations : std::set<std::string>{});

    // What the app sent is what the backend lists.
    auto listed = run(apiClient->send(PersonalBotAPI::Images::GetBotImages{})).result();
    ASSERT_EQ(listed.size(), 24u);
    EXPECT_EQ(listed.front().avatarId, "female_avatar_04");

    // The same look again: this interactor's run has ended, so nothing starts.
    run(interactor->createPhotosIfNeeded()).result();
    EXPECT_EQ(scene->asked.size(), 24u);
}

TEST_F(WorldImagesInteractorTests, ANewLookResetsTheRecordAndAnOldLooksLateUploadLeavesItAlone) {
    std::shared_ptr<WorldImagesInteractor> interactor;
    // While the first photo of look A is being uploaded, the look changes and the scene can no
    // longer render, so look B's record can only change through A's late answer.
    auto hooked = std::make_shared<FirstUploadHook>(apiClient, [&]() -> platform::Task<void> {
        *wearsB = true;
        scene->renders = false;
        return interactor->createPhotosIfNeeded();
    });
    interactor = std::make_shared<WorldImagesInteractor>(hooked, scene, defaults, look());
    mirevan::testing::ScopedLogRecording recording;
    run(interactor->createPhotosIfNeeded()).result();
    ASSERT_TRUE(waitFor([&] { return scene->asked.size() >= 1 + 24; }));
    clock->settle();

    const auto stored = record();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->meta, lookB);
    EXPECT_TRUE(stored->uploadedSelfies.empty());
    EXPECT_TRUE(stored->uploadedHotPhotos.empty());
    EXPECT_EQ(uploadPaths().size(), 1u) << "look A's run ended at the change";
}
