#pragma once

#include <Core/Coding.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan::Unity {

// The body parts of the avatar's body customization.
enum class AvatarBodyType { legTop, legBottom, backAndStomach, chest, armBottom, armTop };

constexpr auto codingRawValues(AvatarBodyType) {
    using B = AvatarBodyType;
    return platform::rawValues<B>({{B::legTop, "leg_top"},
                                   {B::legBottom, "leg_bottom"},
                                   {B::backAndStomach, "back_and_stomach"},
                                   {B::chest, "chest"},
                                   {B::armBottom, "arm_bottom"},
                                   {B::armTop, "arm_top"}});
}

struct BodyCustomizationItem {
    AvatarBodyType name = AvatarBodyType::legTop;
    double value = 0;

    template <class Coder>
    void coding(Coder& c) {
        c("name", name);
        c("value", value);
    }
};

// The JSON that passes between the app and the 3D scene's bridge object.
struct Bridge {
    // The methods invoked on the scene's bridge object.
    enum class UnityMethod { execute, executeBatch, enableLogs, setupLogFile };

    // One outgoing command: its name and its own record under "parameters". Written only.
    template <class Command>
    struct CommandWithID {
        std::string id;
        Command command;

        void encode(platform::Encoder& encoder) const {
            auto container = encoder.container();
            container.encode("id", id);
            container.encode("command", std::string(Command::name));
            container.encode("parameters", command);
        }
    };

    struct SendFpsCommand {
        static constexpr std::string_view name = "send_fps";
        bool enable = false;
        float updateInterval = 0;

        template <class Coder>
        void coding(Coder& c) {
            c("enable", enable);
            c("update_every", updateInterval);
        }
    };

    struct EnableRadioCommand {
        static constexpr std::string_view name = "enable_radio";
        bool enable = false;

        template <class Coder>
        void coding(Coder& c) {
            c("status", enable);
        }
    };

    struct ChangeAvatarCommand {
        static constexpr std::string_view name = "change_avatar";
        std::string avatarType;

        template <class Coder>
        void coding(Coder& c) {
            c("type", avatarType);
        }
    };

    struct StripAvatar {
        static constexpr std::string_view name = "strip";
        std::vector<std::string> excludeCategories;

        template <class Coder>
        void coding(Coder& c) {
            c("exclude_categories", excludeCategories);
        }
    };

    // A change of an item the avatar wears. Read only.
    struct ItemStatusInfo {
        static constexpr std::string_view codingTypeName = "ItemStatusInfo";

        enum class ItemStatus { added, removed };

        std::string id;
        ItemStatus status = ItemStatus::added;

        template <class Coder>
        void coding(Coder& c) {
            c("id", id);
            c("action", status);
        }
    };

    // The outcome of a command: "status" "OK", or "ERROR" with an optional "message". Read only.
    struct CommandStatus {
        struct Success {
            friend bool operator==(const Success&, const Success&) = default;
        };
        struct Failure {
            std::optional<std::string> message;
            friend bool operator==(const Failure&, const Failure&) = default;
        };
        std::variant<Success, Failure> value;

        static CommandStatus decode(const platform::Decoder& decoder);
        // Writes back what was read.
        void encode(platform::Encoder& encoder) const;
    };

    // The status answer of one command: its "id" beside the status's own keys. Read only.
    struct CommandStatusPayload {
        static constexpr std::string_view codingTypeName = "CommandStatusPayload";

        std::string id;
        CommandStatus status;

        template <class Coder>
        void coding(Coder& c) {
            c("id", id);
            c.inlined(status);
        }
    };

    struct AudioStatusInfo {
        enum class Status { started, stopped };
    };
};

constexpr auto codingRawValues(Bridge::UnityMethod) {
    using M = Bridge::UnityMethod;
    return platform::rawValues<M>({{M::execute, "Execute"},
                                   {M::executeBatch, "ExecuteBatch"},
                                   {M::enableLogs, "EnableDebugLogs"},
                                   {M::setupLogFile, "SetupLogFile"}});
}

constexpr auto codingRawValues(Bridge::ItemStatusInfo::ItemStatus) {
    using S = Bridge::ItemStatusInfo::ItemStatus;
    return platform::rawValues<S>({{S::added, "add"}, {S::removed, "remove"}});
}

constexpr auto codingRawValues(Bridge::AudioStatusInfo::Status) {
    using S = Bridge::AudioStatusInfo::Status;
    return platform::rawValues<S>({{S::started, "started"}, {S::stopped, "stopped"}});
}

}  // namespace mirevan::Unity
