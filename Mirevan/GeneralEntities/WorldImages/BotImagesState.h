#pragma once

#include <Core/Coding.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace mirevan {

// Which rendered photos of one look of the bot the backend has: the look, and the ids of the hot
// and selfie poses uploaded for it.
struct BotImagesState {
    static constexpr std::string_view codingTypeName = "BotImagesState";

    // The look: equal when all four fields are.
    struct Meta {
        static constexpr std::string_view codingTypeName = "Meta";

        std::set<std::string> activeVariations;
        std::string avatarId;
        float age = 0;
        std::map<std::string, std::int64_t> bodyCustomizations;

        friend bool operator==(const Meta&, const Meta&) = default;
        template <class Coder>
        void coding(Coder& c) {
            c("activeVariations", activeVariations);
            c("avatarId", avatarId);
            c("age", age);
            c("bodyCustomizations", bodyCustomizations);
        }
    };

    Meta meta;
    std::set<std::string> uploadedHotPhotos;
    std::set<std::string> uploadedSelfies;

    friend bool operator==(const BotImagesState&, const BotImagesState&) = default;
    template <class Coder>
    void coding(Coder& c) {
        c("meta", meta);
        c("uploadedHotPhotos", uploadedHotPhotos);
        c("uploadedSelfies", uploadedSelfies);
    }
};

// A photo the 3D scene renders of the avatar: a selfie in a pose, or a hot photo in a pose wearing
// the given outfits.
struct AvatarPhotoType {
    enum class Kind { selfie, hot };
    Kind kind = Kind::selfie;
    std::string poseId;
    std::set<std::string> outfitIds;

    static constexpr int kSelfiePoseCount = 14;
    static constexpr int kHotPoseCount = 10;

    friend bool operator==(const AvatarPhotoType&, const AvatarPhotoType&) = default;
    // "selfie(3)" or "hot(4, outfits: a, b)".
    std::string text() const;
};

}  // namespace mirevan
