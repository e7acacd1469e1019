#include <Mirevan/Model/DTO/PersonalBotAPI.h>

#include <Core/FileManager.h>

namespace mirevan {

std::shared_ptr<MultipartForm> PersonalBotAPI::Images::makeBotImageUploadForm(const platform::URL& imageURL,
                                                                              const BotInfo& botInfo) {
    MultipartForm::Part image{
        "image", HttpBodyContent::data([imageURL] {
            return platform::FileManager::defaultManager().contents(imageURL.filePath());
        }),
        imageURL.lastPathComponent(), "image/jpeg"};
    return std::make_shared<MultipartForm>(
        std::vector<MultipartForm::Part>{std::move(image), apiJsonPart("image_info", botInfo)});
}

}  // namespace mirevan
