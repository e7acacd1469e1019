#include <Mirevan/Tests/UploadingTestSupport.h>

#include "Mirevan/Services/Sync/Uploading/QZImageUploadingService.h"
#include "Mirevan/Services/Sync/Uploading/QZPhotoAssetSource.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <set>

using namespace mirevan;

namespace {

constexpr std::int64_t kPending = 0, kAwaitingUpload = 2, kDelivered = 3, kUploadFailed = 6;

// A photo library whose pictures are their own names as bytes.
class FakePhotoLibrary : public QZPhotoAssetSource {
public:
    explicit FakePhotoLibrary(std::set<std::string> assets) : assets_(std::move(assets)) {}
    bool hasAsset(const std::string& localIdentifier) override {
        std::lock_guard lock(mutex_);
        return assets_.count(localIdentifier) > 0;
    }
    platform::SignalProducer<platform::Data, platform::ErrorObject> jpegOfAsset(
        const std::string& localIdentifier, double quality) override {
        EXPECT_EQ(quality, 0.75);
        return platform::SignalProducer<platform::Data, platform::ErrorObject>::value(
            platform::Data(localIdentifier));
    }
    void remove(const std::string& localIdentifier) {
        std::lock_guard lock(mutex_);
        assets_.erase(localIdentifier);
    }

private:
    std::mutex mutex_;
    std::set<std::string> assets_;
};

struct Image {
    std::string asset;
    std::int64_t stage = 0;
    std::optional<std::string> uploadedURL = std::nullopt;
};

class ImageUploadingServiceTests : public UploadingFixture {
protected:
    ImageUploadingServiceTests() { scriptUploads("images", "image_url"); }
    ~ImageUploadingServiceTests() override { service.reset(); }

    // A photo message awaiting the upload of its batch "m-<clientID>".
    void storePhotoMessage(const std::string& clientID, const std::vector<Image>& images,
                           std::int64_t batchStage = 0, std::int64_t status = kAwaitingUpload) {
        auto entity = std::make_shared<QZMessageEntity>();
        entity->clientID = clientID;
        entity->authorship = QZMessageEntity::authorshipOwn;
        entity->status = status;
        auto content = std::make_shared<QZMessageContentEntity>();
        content->type = 2;
        content->text = "Photo";
        entity->content = content;
        auto batch = std::make_shared<QZImagesUploadingBatchEntity>();
        batch->id = "m-" + clientID;
        batch->uploadingStage = batchStage;
        for (const auto& image : images) {
            auto descriptor = std::make_shared<QZImageUploadDescriptorEntity>();
            descriptor->localIdentifier = image.asset;
            descriptor->uploadingStage = image.stage;
            descriptor->uploadedURL = image.uploadedURL;
            batch->images.append(descriptor);
        }
        entity->imagesUploadingDescriptor = batch;
        store(entity);
    }

    void start(std::set<std::string> assets) {
        photos = std::make_shared<FakePhotoLibrary>(std::move(assets));
        service = std::make_shared<QZImageUploadingService>(client, photos);
        service->setup();
    }

    std::vector<std::string> images(const std::string& clientID) {
        return qz_stringsArray(message(clientID)->content->images);
    }
    std::int64_t batchStage(const std::string& clientID) {
        return message(clientID)->imagesUploadingDescriptor->uploadingStage;
    }

    std::shared_ptr<FakePhotoLibrary> photos;
    std::shared_ptr<QZImageUploadingService> service;
};

TEST_F(ImageUploadingServiceTests, howABatchEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> assets;
        std::map<std::string, std::vector<int>> statuses;  // per asset; 0: answered without a link
        std::int64_t status;
        std::int64_t batchStage;
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {"all uploaded", {"a", "b"}, {}, kPending, 2, {"https://media.test/a", "https://media.test/b"}},
        {"one refused", {"c", "d"}, {{"d", {400}}}, kUploadFailed, 3, {}},
        {"one asset gone", {"e", "gone"}, {}, kPending, 2, {"https://media.test/e"}},
        {"every asset gone", {"gone1", "gone2"}, {}, kUploadFailed, 3, {}},
        {"answered without a link", {"f"}, {{"f", {0}}}, kUploadFailed, 3, {}},
        {"answered 503", {"g"}, {{"g", {503}}}, kUploadFailed, 3, {}},
    };
    std::set<std::string> library;
    for (const auto& c : cases)
        for (const auto& asset : c.assets)
            if (asset.rfind("gone", 0) != 0) library.insert(asset);
    for (const auto& c : cases)
        for (const auto& [asset, statuses] : c.statuses)
            for (int status : statuses)
                answerNext(asset, {status ? failure(status) : answer("image_url", "")});
    start(library);

    for (const auto& c : cases) {
        std::vector<Image> batch;
        for (const auto& asset : c.assets) batch.push_back({asset});
        storePhotoMessage(c.name, batch);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitForStatus(c.name, c.status))
            << message(c.name)->status << " batch " << batchStage(c.name) << " attempts " << attempts;
        EXPECT_EQ(batchStage(c.name), c.batchStage);
        EXPECT_EQ(images(c.name), c.images);
    }
    EXPECT_EQ(attemptsFor("gone1") + attemptsFor("gone2") + attemptsFor("gone"), 0);
    EXPECT_EQ(attempts, 7);  // one each, no retries
}

TEST_F(ImageUploadingServiceTests, serverErrorsAreRetriedWithADoublingBackOff) {
    answerNext("busy", {failure(500), failure(504), failure(500), failure(500), failure(500)});
    answerNext("down", {failure(504), failure(504), failure(504), failure(504), failure(504), failure(504)});
    start({"busy", "down"});
    storePhotoMessage("busy", {{"busy"}});
    ASSERT_TRUE(waitFor([&] { return attemptsFor("busy") == 1; }));
    for (double wait : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(wait);
        const int before = attemptsFor("busy");
        waitForTimer(wait);
        clock->advance(wait - 0.5);
        EXPECT_EQ(attemptsFor("busy"), before);
        clock->advance(0.5);
        ASSERT_TRUE(waitFor([&] { return attemptsFor("busy") == before + 1; }));
    }
    ASSERT_TRUE(waitForStatus("busy", kPending));
    EXPECT_EQ(images("busy"), std::vector<std::string>{"https://media.test/busy"});

    storePhotoMessage("down", {{"down"}});
    ASSERT_TRUE(waitFor([&] { return attemptsFor("down") == 1; }));
    for (double wait : {1, 2, 4, 8, 16}) advanceToRetry(wait);
    ASSERT_TRUE(waitForStatus("down", kUploadFailed));
    EXPECT_EQ(attemptsFor("down"), 6);
    clock->advance(60);
    EXPECT_EQ(attemptsFor("down"), 6);
}

// Holds the backend's answers until released (at the latest when it goes).
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return open; });
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    ~Gate() { release(); }
};

TEST_F(ImageUploadingServiceTests, anUploadUnderWayGoesOnThroughASocketDrop) {
    Gate gate;
    server.handlers().on("POST", "images", [&](const mirevan::backend::Request& request) {
        ++attempts;
        gate.wait();
        return answer("image_url", "https://media.test/" + request.body);
    });
    start({"slow"});
    storePhotoMessage("m1", {{"slow"}});
    ASSERT_TRUE(waitFor([&] { return attempts == 1; }));

    // The socket drops: the store returns the batch to waiting while its image is uploading.
    markUnfinishedProcessesAsFailed();
    ASSERT_TRUE(waitFor([&] { return batchStage("m1") == 1; }));
    gate.release();
    ASSERT_TRUE(waitForStatus("m1", kPending));
    EXPECT_EQ(images("m1"), std::vector<std::string>{"https://media.test/slow"});
    clock->settle();
    EXPECT_EQ(attempts, 1);
}

TEST_F(ImageUploadingServiceTests, onlyAMessageAwaitingItsUploadIsChanged) {
    // A batch returned to waiting after its message went out (left by an earlier run).
    storePhotoMessage("sent", {{"late"}}, 0, kDelivered);
    start({"late"});
    ASSERT_TRUE(waitFor([&] { return batchStage("sent") == 2; }));
    EXPECT_EQ(message("sent")->status, kDelivered);
    EXPECT_TRUE(images("sent").empty());
}

TEST_F(ImageUploadingServiceTests, workLeftByAnEarlierRunResumesOnceAndFailuresStay) {
    // The last run was cut off with one image uploaded and one waiting for a retry, and had
    // failed another message's batch.
    storePhotoMessage("resumed", {{"done", 3, "https://media.test/done"}, {"retrying", 1}}, 1);
    storePhotoMessage("failed", {{"refused", 4}}, 3, kUploadFailed);
    markUnfinishedProcessesAsFailed();
    EXPECT_EQ(batchStage("resumed"), 0);

    start({"done", "retrying", "refused"});
    ASSERT_TRUE(waitForStatus("resumed", kPending));
    EXPECT_EQ(images("resumed"),
              (std::vector<std::string>{"https://media.test/done", "https://media.test/retrying"}));
    EXPECT_EQ(attemptsFor("done"), 0);
    EXPECT_EQ(attemptsFor("retrying"), 1);

    // A second run over the same store changes nothing.
    service.reset();
    start({"done", "retrying", "refused"});
    clock->settle();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(message("failed")->status, kUploadFailed);
    EXPECT_EQ(batchStage("failed"), 3);
    EXPECT_EQ(message("resumed")->status, kPending);
}

TEST(ImageUploadRetryTests, onlyAnswers500And504AreRetried) {
    const auto withStatus = [](const char* status) {
        return platform::ErrorObject::urlError(platform::URLError::badServerResponse,
                                               {{std::string(kQZErrorFailingResponseStatusCodeKey), status}});
    };
    EXPECT_TRUE(QZImageUploadingService::shouldRetryForError(withStatus("500")));
    EXPECT_TRUE(QZImageUploadingService::shouldRetryForError(withStatus("504")));
    EXPECT_FALSE(QZImageUploadingService::shouldRetryForError(withStatus("503")));
    EXPECT_FALSE(QZImageUploadingService::shouldRetryForError(
        platform::ErrorObject::urlError(platform::URLError::timedOut)));
    EXPECT_FALSE(QZImageUploadingService::shouldRetryForError(std::nullopt));
}

}  // namespace
