#pragma once

#include <Core/Coding.h>
#include <Core/URL.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The avatar records the 3D scene and the engine bundles travel in.
struct Avatar3D {
    // An animation the scene reports as started or ended. Read only.
    struct AnimationEvent {
        static constexpr std::string_view codingTypeName = "AnimationEvent";

        enum class AnimationType { appear, greeting, state };
        enum class EventType { started, ended };

        AnimationType animationType = AnimationType::appear;
        EventType eventType = EventType::started;

        template <class Coder>
        void coding(Coder& c) {
            c("name", animationType);
            c("status", eventType);
        }
    };

    // The seasonal theme of the "change_theme" command.
    enum class Theme { newYear, valentinesDay };

    struct ResourcesVersionSource {
        // The versions of the engine's asset bundles; also kept in the app defaults.
        struct UnityVersionDTO {
            static constexpr std::string_view codingTypeName = "UnityVersionDTO";

            struct VersionInfo {
                std::optional<std::string> id;
                platform::URL url;
                std::string hash;

                // A URL has no empty value to start from, so the fields are read in place.
                static VersionInfo decode(const platform::Decoder& decoder) {
                    const auto c = decoder.container();
                    return {c.decodeIfPresent<std::string>("id"), c.decode<platform::URL>("url"),
                            c.decode<std::string>("hash")};
                }
                template <class Coder>
                void coding(Coder& c) {
                    c("id", id);
                    c("url", url);
                    c("hash", hash);
                }
                friend bool operator==(const VersionInfo&, const VersionInfo&) = default;
            };

            VersionInfo bundle;
            std::optional<VersionInfo> arBundle;
            VersionInfo arAudio;

            static UnityVersionDTO decode(const platform::Decoder& decoder) {
                const auto c = decoder.container();
                return {c.decode<VersionInfo>("bundle"), c.decodeIfPresent<VersionInfo>("ar_bundle"),
                        c.decode<VersionInfo>("ar_audio")};
            }
            template <class Coder>
            void coding(Coder& c) {
                c("bundle", bundle);
                c("ar_bundle", arBundle);
                c("ar_audio", arAudio);
            }
            friend bool operator==(const UnityVersionDTO&, const UnityVersionDTO&) = default;
        };
    };

    // The meta file of the AR audio bundle: which voice line plays with which animation. Read only.
    struct ARAudioBundleMeta {
        static constexpr std::string_view codingTypeName = "ARAudioBundleMeta";

        struct AudioMeta {
            std::string name;
            AnimationEvent::AnimationType targetAnimation = AnimationEvent::AnimationType::appear;
            double startTime = 0;
            std::string voiceId;

            template <class Coder>
            void coding(Coder& c) {
                c("name", name);
                c("target_animation", targetAnimation);
                c("start_time", startTime);
                c("voice_id", voiceId);
            }
        };

        std::vector<AudioMeta> audio;

        template <class Coder>
        void coding(Coder& c) {
            c("audio", audio);
        }
    };
};

constexpr auto codingRawValues(Avatar3D::AnimationEvent::AnimationType) {
    using A = Avatar3D::AnimationEvent::AnimationType;
    return platform::rawValues<A>({{A::appear, "appear"}, {A::greeting, "greeting"}, {A::state, "state"}});
}

constexpr auto codingRawValues(Avatar3D::AnimationEvent::EventType) {
    using E = Avatar3D::AnimationEvent::EventType;
    return platform::rawValues<E>({{E::started, "started"}, {E::ended, "ended"}});
}

constexpr auto codingRawValues(Avatar3D::Theme) {
    using T = Avatar3D::Theme;
    return platform::rawValues<T>({{T::newYear, "new_year"}, {T::valentinesDay, "valentines_day"}});
}

}  // namespace mirevan
