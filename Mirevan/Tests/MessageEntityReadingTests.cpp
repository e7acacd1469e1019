#include <Mirevan/GeneralEntities/Chat/QZMessageEntityReading.h>

#include <Mirevan/Model/Entities/QZImageUploadDescriptorEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZStringEntity.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

TEST(MessageEntityReadingTests, AbsentAndInvalidStoredValuesReadAsNothing) {
    auto stored = std::make_shared<QZMessageEntity>();
    stored->clientID = "C";
    auto message = asMessageEntity(stored);
    EXPECT_EQ(message->serverID(), "");
    EXPECT_FALSE(message->text());
    EXPECT_FALSE(message->imageURL());
    EXPECT_FALSE(message->localImageIdentifier());
    EXPECT_FALSE(message->grantedScore()) << "a score of 0 is no score";
    EXPECT_FALSE(message->rememberedMemoryItemId());
    EXPECT_FALSE(message->localVoiceMessageURL());
    EXPECT_EQ(message->mediaPreview()->mediaType(), QZMediaType::undefined);
    EXPECT_FALSE(message->mediaPreview()->mediaURL());

    stored->rememberedMemoryItemData = platform::db::Bytes{'{', 'x'};
    EXPECT_FALSE(message->rememberedMemoryItemId()) << "bytes that do not decode";
}

TEST(MessageEntityReadingTests, StoredValuesAreRead) {
    auto stored = std::make_shared<QZMessageEntity>();
    stored->serverID = "S";
    stored->grantedScore = 5;
    const std::string id = "\"mem-7\"";
    stored->rememberedMemoryItemData = platform::db::Bytes(id.begin(), id.end());
    auto content = std::make_shared<QZMessageContentEntity>();
    content->type = QZMessageContentType::images;
    content->images.append(QZStringEntity::withValue("https://cdn.example/a.jpg"));
    content->voiceMessageLink = "https://cdn.example/voice one.ogg";
    content->duration = 2;
    stored->content = content;
    auto batch = std::make_shared<QZImagesUploadingBatchEntity>();
    auto image = std::make_shared<QZImageUploadDescriptorEntity>();
    image->localIdentifier = "asset-9";
    batch->images.append(image);
    stored->imagesUploadingDescriptor = batch;

    auto message = asMessageEntity(stored);
    EXPECT_EQ(message->serverID(), "S");
    EXPECT_EQ(message->contentType(), QZMessageContentType::images);
    EXPECT_EQ(message->grantedScore(), 5);
    EXPECT_EQ(message->rememberedMemoryItemId(), MemoryItemID{"mem-7"});
    ASSERT_TRUE(message->imageURL());
    EXPECT_EQ(message->imageURL()->absoluteString(), "https://cdn.example/a.jpg");
    EXPECT_EQ(message->localImageIdentifier(), "asset-9");
    ASSERT_TRUE(message->voiceMessageURL());
    EXPECT_EQ(message->voiceMessageURL()->absoluteString(), "https://cdn.example/voice%20one.ogg");
    EXPECT_EQ(message->duration(), 2.0);
}

}  // namespace
}  // namespace mirevan
