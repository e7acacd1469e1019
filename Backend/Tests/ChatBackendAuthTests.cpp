#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/DurableFile.h>
#include <Backend/IdentityProvider.h>
#include <Backend/Server.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace backendtests;
using mirevan::backend::AuthLimits;
using mirevan::backend::ChatBackend;
using mirevan::backend::ChatBackendOptions;
using mirevan::backend::IdentityProvider;
using mirevan::backend::PasswordCost;
using mirevan::backend::Server;

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One exchange as the app's unauthorized client makes it: the device header, no user headers.
HttpAnswer send(const Server& server, const std::string& path, const std::string& body,
                const std::string& contentType = "application/json", const std::string& device = "device-1") {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), plainPort(server)});
    const std::string target = path.starts_with("/") ? path : "/api/mobile/1.5/" + path;
    http::request<http::string_body> message(http::verb::post, target, 11);
    message.set(http::field::host, "127.0.0.1");
    message.set(http::field::content_type, contentType);
    message.set("X-Device-Id", device);
    message.body() = body;
    message.prepare_payload();
    http::write(socket, message);
    beast::flat_buffer buffer;
    http::response<http::string_body> answer;
    http::read(socket, buffer, answer);
    return {static_cast<int>(answer.result_int()), answer.body()};
}

HttpAnswer sendForm(const Server& server, const std::string& path, const FormFields& fields) {
    const std::string boundary = "B0UNDARY-7F3A";
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    body += "--" + boundary + "--\r\n";
    return send(server, path, body, "multipart/form-data; boundary=" + boundary);
}

FormFields emailSignUp(const std::string& email, const std::string& password,
                       const std::string& name = "Sam") {
    return {{"email", email},
            {"password", password},
            {"user_first_name", name},
            {"mirevan_name", "Mirevan"},
            {"mirevan_gender", "non-binary"},
            {"pronoun", "they"}};
}

json body(const HttpAnswer& answer) {
    return json::parse(answer.body);
}

ChatBackendOptions quickOptions(AuthLimits limits = {}) {
    ChatBackendOptions options;
    options.passwordCost = PasswordCost::minimum();
    options.authLimits = limits;
    return options;
}

class ChatBackendAuthTests : public ::testing::Test {
protected:
    ChatBackendAuthTests() { server.start(); }

    HttpAnswer post(const std::string& path, const json& content, const std::string& device = "device-1") {
        return send(server, path, content.dump(), "application/json", device);
    }
    HttpAnswer passwordSignIn(const std::string& email, const std::string& password) {
        return post("auth/sign_in/actions/auth_by_password",
                    {{"id_type", "email"}, {"id_string", email}, {"password", password}});
    }
    // The app's external sign-in up to the service's ID token.
    std::string appleIdToken(const std::string& email) {
        const std::string nonce = "n0nce-of-thirty-two-characters--";
        const json credential = body(post("/identity/v1/apple/authorize",
                                          {{"email", email}, {"nonce", IdentityProvider::sha256Hex(nonce)}}));
        const HttpAnswer traded = post(
            "/identity/v1/sign_in_with_idp",
            {{"provider_id", "apple.com"}, {"id_token", credential["identity_token"]}, {"raw_nonce", nonce}});
        EXPECT_EQ(traded.status, 200) << traded.body;
        return body(traded).value("id_token", "");
    }

    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server, quickOptions()};
};

TEST_F(ChatBackendAuthTests, AnEmailSignUpMakesAnAccountThatSignsInWithItsPasswordOnly) {
    const HttpAnswer made =
        sendForm(server, "auth/actions/sign_up", emailSignUp("sam@example.org", " pass word "));
    ASSERT_EQ(made.status, 200) << made.body;
    const json credentials = body(made);
    EXPECT_TRUE(credentials.contains("features") && credentials.contains("backend_cohort_ids"));
    const auto sam = chat.account("sam@example.org");
    ASSERT_TRUE(sam);
    EXPECT_EQ(credentials["user_id"], sam->userId);
    EXPECT_EQ(chat.pronoun(sam->userId), "they");

    EXPECT_EQ(body(post("auth/sign_in/actions/get_auth_type", {{"id_string", "sam@example.org"}})),
              (json{{"auth_type", "password"}, {"id_type", "email"}}));
    EXPECT_EQ(
        body(post("auth/sign_in/actions/get_auth_type", {{"id_string", "nobody@example.org"}}))["auth_type"],
        "unknown");

    // The password counts as typed, edge spaces included.
    EXPECT_EQ(passwordSignIn("sam@example.org", "pass word").status, 401);
    const HttpAnswer signedIn = passwordSignIn("sam@example.org", " pass word ");
    ASSERT_EQ(signedIn.status, 200);
    EXPECT_EQ(body(signedIn)["auth_token"], sam->authToken);
    EXPECT_EQ(passwordSignIn("nobody@example.org", " pass word ").status, 401);
}

TEST_F(ChatBackendAuthTests, ASignUpNamesEachRefusedFieldWithOneMessage) {
    chat.addUser("Alex", "alex@example.org");
    struct Case {
        FormFields form;
        const char* field;
    };
    const std::vector<Case> cases = {
        {emailSignUp("not an address", "long enough"), "email"},
        {emailSignUp("alex@example.org", "long enough"), "email"},
        {emailSignUp("new@example.org", "short"), "password"},
        {emailSignUp("new@example.org", "long enough", ""), "user_first_name"},
    };
    for (const auto& c : cases) {
        const HttpAnswer refused = sendForm(server, "auth/actions/sign_up", c.form);
        EXPECT_EQ(refused.status, 422) << c.field;
        const json error = body(refused);
        EXPECT_TRUE(error["error_code"].is_string());
        ASSERT_TRUE(error["fields"].contains(c.field)) << refused.body;
        EXPECT_TRUE(error["fields"][c.field].is_string());
        EXPECT_EQ(error["fields"].size(), 1u) << refused.body;
    }
    EXPECT_EQ(send(server, "auth/actions/sign_up", R"({"email":"a@b.c"})").status, 400);
    EXPECT_FALSE(chat.account("new@example.org"));
}

TEST_F(ChatBackendAuthTests, FiveWrongPasswordsLockTheAccountForFifteenMinutes) {
    const auto alex = chat.addUser("Alex", "alex@example.org");
    chat.setPassword(alex.userId, "right password");
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_EQ(passwordSignIn("alex@example.org", "wrong").status, 401);
    const HttpAnswer locked = passwordSignIn("alex@example.org", "wrong");
    EXPECT_EQ(locked.status, 429);
    EXPECT_FALSE(body(locked).value("error_message", "").empty());
    EXPECT_EQ(passwordSignIn("alex@example.org", "right password").status, 429);

    clock->advance(15 * 60 - 1);
    EXPECT_EQ(passwordSignIn("alex@example.org", "right password").status, 429);
    clock->advance(1);
    EXPECT_EQ(passwordSignIn("alex@example.org", "right password").status, 200);

    // A success starts the count again.
    for (int attempt = 1; attempt <= 4; ++attempt) passwordSignIn("alex@example.org", "wrong");
    EXPECT_EQ(passwordSignIn("alex@example.org", "right password").status, 200);
    EXPECT_EQ(passwordSignIn("alex@example.org", "wrong").status, 401);
}

TEST_F(ChatBackendAuthTests, ARecoveryMailsALinkThatSignsInOnceWithinTenMinutes) {
    const auto alex = chat.addUser("Alex", "alex@example.org");
    chat.setPassword(alex.userId, "right password");
    const json asked = {{"id_type", "email"}, {"id_string", "alex@example.org"}};
    const HttpAnswer recovery = post("auth/sign_in/actions/recover_password", asked);
    ASSERT_EQ(recovery.status, 200);
    EXPECT_FALSE(body(recovery)["recovery_text"].get<std::string>().empty());
    const auto mails = chat.auth().mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "alex@example.org");
    const std::string prefix = "mirevan://login?single_use_token=";
    ASSERT_TRUE(mails[0].link.starts_with(prefix));
    const std::string token = mails[0].link.substr(prefix.size());
    EXPECT_EQ(token.size(), 43u);  // 32 random bytes, base64url
    EXPECT_NE(mails[0].body.find(mails[0].link), std::string::npos);

    const json withToken = {{"single_use_token", token}};
    const HttpAnswer signedIn = post("auth/sign_in/actions/auth_by_single_use_token", withToken);
    ASSERT_EQ(signedIn.status, 200);
    EXPECT_EQ(body(signedIn)["user_id"], alex.userId);
    EXPECT_EQ(post("auth/sign_in/actions/auth_by_single_use_token", withToken).status, 401);

    const std::string late = chat.auth().issueSingleUseToken(alex.userId);
    clock->advance(10 * 60);
    EXPECT_EQ(post("auth/sign_in/actions/auth_by_single_use_token", {{"single_use_token", late}}).status,
              401);

    // An address without an account gets the same answer and no mail.
    const HttpAnswer unknown = post("auth/sign_in/actions/recover_password",
                                    {{"id_type", "email"}, {"id_string", "nobody@example.org"}});
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(chat.auth().mails().size(), 1u);
}

TEST_F(ChatBackendAuthTests, AnAppleCredentialIsTradedOnlyWithTheRawNonceItsHashNames) {
    const std::string nonce = "n0nce-of-thirty-two-characters--";
    const json credential =
        body(post("/identity/v1/apple/authorize",
                  {{"email", "kim@example.org"}, {"nonce", IdentityProvider::sha256Hex(nonce)}}));
    const auto trade = [&](const std::string& rawNonce) {
        return post("/identity/v1/sign_in_with_idp", {{"provider_id", "apple.com"},
                                                      {"id_token", credential["identity_token"]},
                                                      {"raw_nonce", rawNonce}});
    };
    EXPECT_EQ(trade("another-nonce").status, 400);
    EXPECT_EQ(trade("").status, 400);
    const HttpAnswer traded = trade(nonce);
    ASSERT_EQ(traded.status, 200);
    const auto identity = chat.identityProvider().verifyIdToken(body(traded)["id_token"]);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->email, "kim@example.org");
    EXPECT_EQ(identity->localId, body(traded)["local_id"]);

    // Google: only the project's own client id gets a credential.
    EXPECT_EQ(
        post("/identity/v1/google/authorize", {{"email", "kim@example.org"}, {"client_id", "other"}}).status,
        400);
}

TEST_F(ChatBackendAuthTests, AnUnknownExternalIdentitySignsInAsNothingUntilItSignsUp) {
    const std::string idToken = appleIdToken("kim@example.org");
    const json signIn = {{"firebase_token", idToken}, {"firebase_project_id", "mirevan-auth"}};
    const HttpAnswer unknown = post("auth/sign_in/actions/auth_by_firebase_token", signIn);
    ASSERT_EQ(unknown.status, 200);
    EXPECT_EQ(body(unknown), json::object());

    FormFields form = {{"firebase_token", idToken}, {"firebase_project_id", "mirevan-auth"}};
    for (auto& field : emailSignUp("", ""))
        if (field.first != "email" && field.first != "password") form.push_back(field);
    const HttpAnswer made = sendForm(server, "auth/actions/sign_up/firebase_sign_up", form);
    ASSERT_EQ(made.status, 200) << made.body;
    EXPECT_EQ(sendForm(server, "auth/actions/sign_up/firebase_sign_up", form).status, 409);

    const HttpAnswer known = post("auth/sign_in/actions/auth_by_firebase_token", signIn);
    ASSERT_EQ(known.status, 200);
    EXPECT_EQ(body(known)["user_id"], body(made)["user_id"]);
    EXPECT_EQ(chat.account("kim@example.org")->userId, body(made)["user_id"]);
}

TEST_F(ChatBackendAuthTests, AnIdTokenWithABadSignatureAudienceProjectOrAgeIs401) {
    const std::string good = chat.identityProvider().idToken("google.com", "kim@example.org");
    std::string tampered = good;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    const IdentityProvider stranger;  // signs with a key of its own
    const auto claims = [&](const char* audience) {
        const double now = clock->now();
        return json{
            {"iss", "mirevan-identity"}, {"aud", audience}, {"sub", "s1"}, {"iat", now}, {"exp", now + 3600}};
    };
    struct Case {
        std::string token;
        std::string project;
        const char* what;
    };
    const std::vector<Case> cases = {
        {tampered, "mirevan-auth", "tampered"},
        {stranger.idToken("google.com", "kim@example.org"), "mirevan-auth", "another key"},
        {chat.identityProvider().sign(claims("another-project")), "mirevan-auth", "another audience"},
        {good, "another-project", "another project id"},
        {"not.a.token", "mirevan-auth", "malformed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(post("auth/sign_in/actions/auth_by_firebase_token",
                       {{"firebase_token", c.token}, {"firebase_project_id", c.project}})
                      .status,
                  401)
            << c.what;
    EXPECT_EQ(post("auth/sign_in/actions/auth_by_firebase_token",
                   {{"firebase_token", chat.identityProvider().sign(claims("mirevan-auth"))},
                    {"firebase_project_id", "mirevan-auth"}})
                  .status,
              200);

    clock->advance(3600);
    EXPECT_EQ(post("auth/sign_in/actions/auth_by_firebase_token",
                   {{"firebase_token", good}, {"firebase_project_id", "mirevan-auth"}})
                  .status,
              401);
}

TEST(ChatBackendAuthLimitTests, LookupsChecksRecoveriesAndTokenSignInsAreLimitedPerDevice) {
    platform::ManualClockScope clock;
    AuthLimits limits;
    limits.lookups = limits.checks = limits.recoveries = limits.tokenSignIns = {2, 60};
    Server server;
    ChatBackend chat(server, quickOptions(limits));
    server.start();
    const std::vector<std::pair<std::string, json>> routes = {
        {"auth/sign_in/actions/get_auth_type", {{"id_string", "a@example.org"}}},
        {"auth/verification/actions/check_account_info", {{"email", "a@example.org"}}},
        {"auth/sign_in/actions/recover_password", {{"id_type", "email"}, {"id_string", "a@example.org"}}},
        {"auth/sign_in/actions/auth_by_single_use_token", {{"single_use_token", "guess"}}},
    };
    for (const auto& [path, asked] : routes) {
        EXPECT_NE(send(server, path, asked.dump(), "application/json", "d1").status, 429) << path;
        EXPECT_NE(send(server, path, asked.dump(), "application/json", "d1").status, 429) << path;
        EXPECT_EQ(send(server, path, asked.dump(), "application/json", "d1").status, 429) << path;
        EXPECT_NE(send(server, path, asked.dump(), "application/json", "d2").status, 429) << path;
    }
    clock->advance(60);
    for (const auto& [path, asked] : routes)
        EXPECT_NE(send(server, path, asked.dump(), "application/json", "d1").status, 429) << path;
}

TEST(ChatBackendAuthStateTests, PasswordsAndIdentitiesAreKeptAcrossRunsAsHashesOnly) {
    platform::ManualClockScope clock;
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-auth-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::string idToken;
    {
        Server server;
        ChatBackend chat(server, quickOptions(), folder);
        server.start();
        ASSERT_EQ(
            sendForm(server, "auth/actions/sign_up", emailSignUp("sam@example.org", "secret-word-1")).status,
            200);
        idToken = chat.identityProvider().idToken("apple.com", "kim@example.org");
        FormFields form = {{"firebase_token", idToken},
                           {"firebase_project_id", "mirevan-auth"},
                           {"user_first_name", "Kim"},
                           {"mirevan_name", "Mirevan"},
                           {"mirevan_gender", "non-binary"}};
        ASSERT_EQ(sendForm(server, "auth/actions/sign_up/firebase_sign_up", form).status, 200);
    }
    const auto kept = mirevan::backend::readWhole(folder / "chat.json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->find("secret-word-1"), std::string::npos);
    EXPECT_NE(kept->find("$argon2id$"), std::string::npos);

    Server server;
    ChatBackend chat(server, quickOptions(), folder);
    server.start();
    EXPECT_EQ(send(server, "auth/sign_in/actions/auth_by_password",
                   json{{"id_type", "email"}, {"id_string", "sam@example.org"}, {"password", "secret-word-1"}}
                       .dump())
                  .status,
              200);
    // The signing key is kept too: an ID token of the last run still signs in.
    const HttpAnswer external =
        send(server, "auth/sign_in/actions/auth_by_firebase_token",
             json{{"firebase_token", idToken}, {"firebase_project_id", "mirevan-auth"}}.dump());
    EXPECT_EQ(body(external)["user_id"], chat.account("kim@example.org")->userId);
    std::filesystem::remove_all(folder);
}

}  // namespace
