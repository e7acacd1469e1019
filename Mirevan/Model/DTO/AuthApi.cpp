#include <Mirevan/Model/DTO/AuthApi.h>

namespace mirevan {

namespace {

std::string joinedCapabilities(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

}  // namespace

const std::string& AuthApi::firebaseProjectId() {
    static const std::string projectId = "mirevan-auth";
    return projectId;
}

AuthApi::AuthResponse AuthApi::AuthResponse::decode(const platform::Decoder& decoder) {
    AuthResponse response;
    response.credentials = decoder.decode<Credentials>();
    response.experiments = FailableDecodable<FeatureFlagsApi::FeatureFlagsResponse>::decode(decoder);
    return response;
}

AuthApi::FirebaseSignInResponse AuthApi::FirebaseSignInResponse::decode(const platform::Decoder& decoder) {
    const auto container = decoder.container();
    if (!container.contains("user_id") && !container.contains("auth_token")) return {};
    return {decoder.decode<AuthResponse>()};
}

std::vector<MultipartForm::Part> AuthApi::SignUpRequestData::multipartParts() const {
    using Part = MultipartForm::Part;
    std::vector<Part> parts = {Part::text("user_first_name", userFirstName),
                               Part::text("mirevan_name", mirevanName),
                               Part::text("mirevan_gender", mirevanGender)};
    if (pronoun) parts.push_back(Part::text("pronoun", *pronoun));
    if (adCampain) parts.push_back(apiJsonPart("ad_campaign", *adCampain));
    if (avatar) parts.push_back(apiJsonPart("avatar_v2", *avatar));
    if (capabilities && !capabilities->empty())
        parts.push_back(Part::text("capabilities", joinedCapabilities(*capabilities)));
    if (firebaseCohort) parts.push_back(Part::text("firebase_cohort", *firebaseCohort));
    if (unityBundleVersion)
        parts.push_back(Part::text("unity_bundle_version", std::to_string(*unityBundleVersion)));
    if (clientLocale) parts.push_back(Part::text("client_locale", *clientLocale));
    if (!advertisingIDs.empty()) parts.push_back(apiJsonPart("advertising_ids", advertisingIDs));
    if (birthdayISO) parts.push_back(Part::text("birthday_iso", *birthdayISO));
    return parts;
}

HttpBodyPtr AuthApi::PasswordSignUp::body() const {
    std::vector<MultipartForm::Part> parts = {MultipartForm::Part::text("email", email),
                                              MultipartForm::Part::text("password", password)};
    for (auto& part : data.multipartParts()) parts.push_back(std::move(part));
    return std::make_shared<MultipartForm>(std::move(parts), MultipartForm::ContentUploadType::forceData);
}

HttpBodyPtr AuthApi::FirebaseSignUp::body() const {
    std::vector<MultipartForm::Part> parts = {
        MultipartForm::Part::text("firebase_token", firebaseToken),
        MultipartForm::Part::text("firebase_project_id", firebaseProjectId())};
    for (auto& part : signUpData.multipartParts()) parts.push_back(std::move(part));
    return std::make_shared<MultipartForm>(std::move(parts), MultipartForm::ContentUploadType::forceData);
}

}  // namespace mirevan
