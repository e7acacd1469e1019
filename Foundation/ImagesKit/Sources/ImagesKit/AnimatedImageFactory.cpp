#include <ImagesKit/AnimatedImageFactory.h>

#include <Core/FileManager.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace {

std::optional<platform::gfx::AnimatedImage> decode(const Resource& source) {
    std::optional<platform::Data> bytes;
    if (const auto* bytesSource = std::get_if<Resource::Bytes>(&source.source())) {
        bytes = bytesSource->data;
    } else if (auto url = source.url()) {
        bytes = platform::FileManager::defaultManager().contentsIfReadable(url->filePath());
    }
    if (!bytes) return std::nullopt;
    return platform::gfx::AnimatedImage::decode(bytes->bytes());
}

}  // namespace

void AnimatedImageFactory::makeImage(
    Resource source, std::function<void(std::optional<platform::gfx::AnimatedImage>)> completion) {
    platform::DispatchQueue::global()->async(
        [source = std::move(source), completion = std::move(completion)] {
            auto image = decode(source);
            platform::DispatchQueue::main()->async(
                [image = std::move(image), completion] { completion(std::move(image)); });
        });
}

Resource webpResource(std::string name, const platform::Bundle& bundle) {
    return Resource::bundle(std::move(name) + ".webp", bundle);
}

}  // namespace mirevan
