#pragma once

#include <Core/Coding.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The bodies and answers of the sign-in, sign-up and password requests. The bodies carry passwords
// and tokens: they reach logs only through the masking of the HTTP logger.
struct AuthApi {
    struct PasswordSignIn {
        struct RequestData {
            static constexpr std::string_view codingTypeName = "RequestData";

            std::string idType;
            std::string idString;
            std::string password;
            std::optional<std::vector<std::string>> capabilities;
            std::optional<std::int64_t> unityBundleVersion;

            template <class Coder>
            void coding(Coder& c) {
                c("id_type", idType);
                c("id_string", idString);
                c("password", password);
                c("capabilities", capabilities);
                c("unity_bundle_version", unityBundleVersion);
            }
        };
    };

    struct FirebaseSignIn {
        struct RequestData {
            static constexpr std::string_view codingTypeName = "RequestData";

            std::string firebaseToken;
            std::optional<std::vector<std::string>> capabilities;
            std::optional<std::int64_t> unityBundleVersion;
            std::string firebaseProjectId;

            template <class Coder>
            void coding(Coder& c) {
                c("firebase_token", firebaseToken);
                c("capabilities", capabilities);
                c("unity_bundle_version", unityBundleVersion);
                c("firebase_project_id", firebaseProjectId);
            }
        };
    };

    struct OnetimeTokenSignIn {
        struct RequestData {
            static constexpr std::string_view codingTypeName = "RequestData";

            std::string token;
            std::optional<std::vector<std::string>> capabilities;
            std::optional<std::int64_t> unityBundleVersion;

            template <class Coder>
            void coding(Coder& c) {
                c("single_use_token", token);
                c("capabilities", capabilities);
                c("unity_bundle_version", unityBundleVersion);
            }
        };
    };

    struct AuthResponse {
        // Read only.
        struct Credentials {
            static constexpr std::string_view codingTypeName = "Credentials";

            std::string userId;
            std::string authToken;

            template <class Coder>
            void coding(Coder& c) {
                c("user_id", userId);
                c("auth_token", authToken);
            }
        };
    };

    struct GetAuthType {
        struct RequestData {
            std::string idString;

            template <class Coder>
            void coding(Coder& c) {
                c("id_string", idString);
            }
        };

        // Read only.
        struct Response {
            static constexpr std::string_view codingTypeName = "Response";

            // A type this app does not know reads as `unknown`.
            enum class AuthType { password, phone, phoneObscured, unknown };

            AuthType authType = AuthType::unknown;
            std::string idType;

            template <class Coder>
            void coding(Coder& c) {
                c("auth_type", authType);
                c("id_type", idType);
            }
        };
    };

    struct RecoverPassword {
        struct RequestData {
            static constexpr std::string_view codingTypeName = "RequestData";

            std::string idType;
            std::string idString;

            template <class Coder>
            void coding(Coder& c) {
                c("id_type", idType);
                c("id_string", idString);
            }
        };

        // Read only.
        struct Response {
            static constexpr std::string_view codingTypeName = "Response";

            std::string recoveryText;

            template <class Coder>
            void coding(Coder& c) {
                c("recovery_text", recoveryText);
            }
        };
    };

    struct SignUpRequestData {
        struct CustomizationData {
            std::string bundleGroupId;
            std::string textureId;

            template <class Coder>
            void coding(Coder& c) {
                c("bundle_group_id", bundleGroupId);
                c("texture_id", textureId);
            }
        };

        struct Customization {
            CustomizationData hair;
            CustomizationData eye;
            CustomizationData skin;

            template <class Coder>
            void coding(Coder& c) {
                c("hair", hair);
                c("eye", eye);
                c("skin", skin);
            }
        };

        // The avatar chosen at sign-up. Written only.
        struct AvatarInfo {
            static constexpr std::string_view codingTypeName = "AvatarInfo";

            std::string id;
            std::string type;
            std::optional<Customization> customization;

            template <class Coder>
            void coding(Coder& c) {
                c("id", id);
                c("type", type);
                c("customization", customization);
            }
        };

        // Where the install came from. Written only.
        struct AdCampain {
            static constexpr std::string_view codingTypeName = "AdCampain";

            std::optional<std::string> referrer;
            std::optional<std::string> medium;
            std::optional<std::string> content;
            std::optional<std::string> name;

            template <class Coder>
            void coding(Coder& c) {
                c("referrer", referrer);
                c("medium", medium);
                c("content", content);
                c("name", name);
            }
        };
    };

    // Why a sign-up was refused. Read only; every key may be missing.
    struct SignUpErrorPayload {
        static constexpr std::string_view codingTypeName = "SignUpErrorPayload";

        // The message per refused input field.
        struct Fields {
            std::optional<std::string> email;
            std::optional<std::string> userFirstName;
            std::optional<std::string> password;
            std::optional<std::string> mirevanName;

            template <class Coder>
            void coding(Coder& c) {
                c("email", email);
                c("user_first_name", userFirstName);
                c("password", password);
                c("mirevan_name", mirevanName);
            }
        };

        std::optional<std::string> errorCode;
        std::optional<Fields> fields;

        template <class Coder>
        void coding(Coder& c) {
            c("error_code", errorCode);
            c("fields", fields);
        }
    };
};

constexpr auto codingRawValues(AuthApi::GetAuthType::Response::AuthType) {
    using A = AuthApi::GetAuthType::Response::AuthType;
    return platform::rawValues<A>({{A::password, "password"},
                                   {A::phone, "phone"},
                                   {A::phoneObscured, "phone_obscured"},
                                   {A::unknown, "unknown"}})
        .withFallback(A::unknown);
}

}  // namespace mirevan
