#include <Mirevan/Tests/UploadingTestSupport.h>

#include <Mirevan/Utilities/Categories/VoiceMessageFiles.h>
#include <Mirevan/Utilities/Reachability.h>
#include "Mirevan/Services/Sync/Uploading/QZVoiceMessageUploadingService.h"

#include <Core/FileManager.h>
#include <Net/NetworkPathMonitor.h>

using namespace mirevan;

namespace {

constexpr std::int64_t kPending = 0, kAwaitingUpload = 2, kUploadFailed = 6;

class VoiceMessageUploadingServiceTests : public UploadingFixture {
protected:
    VoiceMessageUploadingServiceTests() {
        scriptUploads("voice_messages", "voice_message_url");
        reachability = Reachability::create(platform::net::NetworkPathMonitor::shared());
        platform::RunLoop::main()->runUntilIdle();
    }
    ~VoiceMessageUploadingServiceTests() override { service.reset(); }

    // A voice message awaiting the upload of the recording `fileName` (written when `audio` is given).
    void storeVoiceMessage(const std::string& clientID, const std::string& fileName,
                           std::optional<std::string> audio, std::int64_t state = 0) {
        if (audio) {
            const auto path = voiceMessageURLWith(fileName).filePath();
            std::filesystem::create_directories(path.parent_path());
            platform::FileManager::defaultManager().write(platform::Data(*audio), path);
        }
        auto entity = std::make_shared<QZMessageEntity>();
        entity->clientID = clientID;
        entity->status = kAwaitingUpload;
        auto content = std::make_shared<QZMessageContentEntity>();
        content->type = 9;
        entity->content = content;
        auto descriptor = std::make_shared<QZVoiceMessageUploadDescriptorEntity>();
        descriptor->identifier = "m-" + clientID;
        descriptor->localURLLastPathComponent = fileName;
        descriptor->state = state;
        entity->voiceMessageUploadingDescriptor = descriptor;
        store(entity);
    }

    void start() {
        service = std::make_shared<QZVoiceMessageUploadingService>(client, reachability);
        service->setup();
    }

    std::optional<std::string> link(const std::string& clientID) {
        return message(clientID)->content->voiceMessageLink;
    }

    platform::net::NetworkPathScope online{platform::net::NetworkPath{}};
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<QZVoiceMessageUploadingService> service;
};

TEST_F(VoiceMessageUploadingServiceTests, howAnUploadEnds) {
    answerNext("refused", {failure(503)});
    answerNext("unlinked", {answer("voice_message_url", "")});
    start();
    storeVoiceMessage("sent", "sent.wav", "sent");
    storeVoiceMessage("refused", "refused.wav", "refused");
    storeVoiceMessage("unlinked", "unlinked.wav", "unlinked");
    storeVoiceMessage("missing", "missing.wav", std::nullopt);
    storeVoiceMessage("escaping", "../../escaping.wav", std::nullopt);
    ASSERT_TRUE(waitForStatus("sent", kPending));
    EXPECT_EQ(link("sent"), "https://media.test/sent");
    for (const char* failed : {"refused", "unlinked", "missing", "escaping"}) {
        SCOPED_TRACE(failed);
        ASSERT_TRUE(waitForStatus(failed, kUploadFailed));
        EXPECT_FALSE(link(failed));
    }
    EXPECT_EQ(attempts, 3);
}

TEST_F(VoiceMessageUploadingServiceTests, waitsForTheNetworkAndRetriesServerErrors) {
    platform::net::NetworkPathMonitor::shared().setPath(platform::net::NetworkPath::offline());
    answerNext("voice", {failure(500), failure(500), failure(500)});
    start();
    storeVoiceMessage("m1", "voice.wav", "voice");
    clock->advance(600);
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(message("m1")->voiceMessageUploadingDescriptor->state, 1);

    platform::net::NetworkPathMonitor::shared().setPath(platform::net::NetworkPath{});
    ASSERT_TRUE(waitFor([&] { return attempts == 1; }));
    for (double wait : {1, 2, 4}) advanceToRetry(wait);
    ASSERT_TRUE(waitForStatus("m1", kPending));
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(link("m1"), "https://media.test/voice");
}

TEST_F(VoiceMessageUploadingServiceTests, anUploadCutOffByTheEndOfTheProcessResumesAtTheNextLaunch) {
    storeVoiceMessage("m1", "cut.wav", "cut", 1);
    start();
    ASSERT_TRUE(waitForStatus("m1", kPending));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(link("m1"), "https://media.test/cut");
}

}  // namespace
