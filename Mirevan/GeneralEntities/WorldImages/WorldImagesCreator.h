#pragma once

#include <Mirevan/GeneralEntities/WorldImages/BotImagesState.h>

#include <Core/URL.h>
#include <Runtime/Task.h>

#include <exception>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace mirevan {

// Renders photos of the avatar in the 3D scene and hands each result (a JPEG file, or why it
// failed) to `handler` with the type that was asked for; fails when the handler fails.
class WorldImagesCreator {
public:
    using PhotoResult = std::variant<platform::URL, std::exception_ptr>;
    using Results = std::vector<std::pair<AvatarPhotoType, PhotoResult>>;
    using Handler = std::function<platform::Task<void>(Results results, AvatarPhotoType requested)>;

    virtual ~WorldImagesCreator() = default;
    virtual platform::Task<void> createAvatarPhotos(std::vector<AvatarPhotoType> types, Handler handler) = 0;
};

}  // namespace mirevan
