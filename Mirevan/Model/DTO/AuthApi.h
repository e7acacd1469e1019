#pragma once

#include <Experiments/FeatureFlagsApi.h>
#include <MirevanApi/MirevanApiRequest.h>
#include <MirevanApi/UnauthorizedApiClient.h>
#include <Utilities/ValueWrappers.h>

#include <Core/Coding.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The sign-in, sign-up and password requests, their bodies and answers. Every one is sent without
// user headers (UnauthorizedApi). The bodies carry passwords and tokens: they reach logs only
// through the masking of the HTTP logger, which masks form bodies whole.
struct AuthApi {
    // The identity-service project whose tokens the backend accepts.
    static const std::string& firebaseProjectId();

    // The answer of every sign-in and sign-up: one flat object holding the credentials beside the
    // account's experiments ("features", "backend_cohort_ids"). Experiments that do not decode are
    // kept as the failure; credentials that do not decode fail the answer.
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

        Credentials credentials;
        FailableDecodable<FeatureFlagsApi::FeatureFlagsResponse> experiments =
            FailableDecodable<FeatureFlagsApi::FeatureFlagsResponse>::failure(nullptr);

        static AuthResponse decode(const platform::Decoder& decoder);
    };

    struct PasswordSignIn final : MirevanApiRequest<AuthResponse>, UnauthorizedApi {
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

        RequestData data;

        explicit PasswordSignIn(RequestData data) : data(std::move(data)) {}
        std::string path() const override { return "auth/sign_in/actions/auth_by_password"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(data); }
    };

    // What a sign-in with an identity-service token finds: the account, or none (the identity is
    // valid but no account has it: sign up). Only an answer without both "user_id" and
    // "auth_token" is `userNotFound`; an answer that holds either and does not decode is a
    // decoding error, never taken for a missing account.
    struct FirebaseSignInResponse {
        std::optional<AuthResponse> success;  // none: userNotFound

        bool isUserNotFound() const { return !success; }
        static FirebaseSignInResponse decode(const platform::Decoder& decoder);
    };

    struct FirebaseSignIn final : MirevanApiRequest<FirebaseSignInResponse>, UnauthorizedApi {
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

        RequestData data;

        explicit FirebaseSignIn(RequestData data) : data(std::move(data)) {}
        std::string path() const override { return "auth/sign_in/actions/auth_by_firebase_token"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(data); }
    };

    struct OnetimeTokenSignIn final : MirevanApiRequest<AuthResponse>, UnauthorizedApi {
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

        RequestData data;

        explicit OnetimeTokenSignIn(RequestData data) : data(std::move(data)) {}
        std::string path() const override { return "auth/sign_in/actions/auth_by_single_use_token"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(data); }
    };

    // Read only.
    struct GetAuthTypeResponse {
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

    // GetAuthType::Response is GetAuthTypeResponse.
    struct GetAuthType final : MirevanApiRequest<GetAuthTypeResponse>, UnauthorizedApi {
        struct RequestData {
            std::string idString;

            template <class Coder>
            void coding(Coder& c) {
                c("id_string", idString);
            }
        };

        std::string id;

        explicit GetAuthType(std::string id) : id(std::move(id)) {}
        std::string path() const override { return "auth/sign_in/actions/get_auth_type"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(RequestData{id}); }
    };

    // Read only.
    struct RecoverPasswordResponse {
        static constexpr std::string_view codingTypeName = "Response";

        std::string recoveryText;

        template <class Coder>
        void coding(Coder& c) {
            c("recovery_text", recoveryText);
        }
    };

    // RecoverPassword::Response is RecoverPasswordResponse.
    struct RecoverPassword final : MirevanApiRequest<RecoverPasswordResponse>, UnauthorizedApi {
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

        RequestData data;

        explicit RecoverPassword(RequestData data) : data(std::move(data)) {}
        std::string path() const override { return "auth/sign_in/actions/recover_password"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(data); }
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

        std::string userFirstName;
        std::optional<std::string> pronoun;
        std::string mirevanName;
        std::string mirevanGender;
        std::optional<AdCampain> adCampain;
        std::optional<AvatarInfo> avatar;
        std::optional<std::vector<std::string>> capabilities;
        std::optional<std::string> firebaseCohort;
        std::optional<std::int64_t> unityBundleVersion;
        std::optional<std::string> clientLocale;
        std::map<std::string, std::string> advertisingIDs;
        std::optional<std::string> birthdayISO;

        // The record as form parts, in the order the backend reads them (the pronoun after the
        // gender); optional parts only when present, lists and dictionaries only when not empty.
        std::vector<MultipartForm::Part> multipartParts() const;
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

    // Both sign-ups are multipart forms whose refusals carry SignUpErrorPayload.
    struct PasswordSignUp final : MirevanApiRequest<AuthResponse, ApiError<SignUpErrorPayload>>,
                                  UnauthorizedApi {
        std::string email;
        std::string password;
        SignUpRequestData data;

        PasswordSignUp(std::string email, std::string password, SignUpRequestData data)
            : email(std::move(email)), password(std::move(password)), data(std::move(data)) {}
        std::string path() const override { return "auth/actions/sign_up"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override;
    };

    struct FirebaseSignUp final : MirevanApiRequest<AuthResponse, ApiError<SignUpErrorPayload>>,
                                  UnauthorizedApi {
        std::string firebaseToken;
        SignUpRequestData signUpData;

        FirebaseSignUp(std::string firebaseToken, SignUpRequestData signUpData)
            : firebaseToken(std::move(firebaseToken)), signUpData(std::move(signUpData)) {}
        std::string path() const override { return "auth/actions/sign_up/firebase_sign_up"; }
        HttpMethod method() const override { return HttpMethod::post(); }
        HttpBodyPtr body() const override;
    };
};

constexpr auto codingRawValues(AuthApi::GetAuthTypeResponse::AuthType) {
    using A = AuthApi::GetAuthTypeResponse::AuthType;
    return platform::rawValues<A>({{A::password, "password"},
                                   {A::phone, "phone"},
                                   {A::phoneObscured, "phone_obscured"},
                                   {A::unknown, "unknown"}})
        .withFallback(A::unknown);
}

}  // namespace mirevan
