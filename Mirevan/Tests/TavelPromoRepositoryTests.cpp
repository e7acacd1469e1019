#include <Mirevan/Services/TavelPromo/TavelPromoRepository.h>

#include <Core/Date.h>
#include <Networking/ApiClientProtocol.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirevan {
namespace {

// Answers with the queued bodies in turn, or fails once they run out.
class ScriptedPromoApiClient final : public ApiClientProtocol {
public:
    platform::Task<void> download(std::shared_ptr<const ApiRequestBase>, platform::URL) override {
        throw std::logic_error("not used");
    }
    platform::Task<platform::Data> data(std::shared_ptr<const ApiRequestBase> request) override {
        paths.push_back(request->path());
        if (answers.empty()) throw std::runtime_error("backend unreachable");
        auto answer = answers.front();
        answers.erase(answers.begin());
        co_return platform::Data(std::string_view(answer));
    }

    std::vector<std::string> answers;
    std::vector<std::string> paths;
};

TEST(TavelPromoRepositoryTests, TheFirstPromoIsKeptAndAFailureKeepsNothing) {
    auto api = std::make_shared<ScriptedPromoApiClient>();
    auto repository = std::make_shared<TavelPromoRepository>(api);
    EXPECT_THROW(platform::blockingWait(repository->load()), std::runtime_error);

    api->answers = {R"({"tavel_code": "TAVEL-1", "expiry_date": "2024-05-31T23:59:59.000+0000"})",
                    R"({"tavel_code": "TAVEL-2"})"};
    const auto promo = platform::blockingWait(repository->load());
    EXPECT_EQ(promo.code, "TAVEL-1");
    ASSERT_TRUE(promo.expirationDate);
    EXPECT_EQ(promo.expirationDate->timeIntervalSince1970(), 1717199999.0);
    EXPECT_EQ(platform::blockingWait(repository->load()), promo);
    EXPECT_EQ(api->paths, (std::vector<std::string>(2, "personal_bot/tavel_code")));
}

TEST(TavelPromoRepositoryTests, DatesOutsideTheApiFormatFailTheLoad) {
    struct Case {
        const char* body;
        bool decodes;
    };
    const Case cases[] = {
        {R"({"tavel_code": "A", "expiry_date": null})", true},
        {R"({"tavel_code": "A", "expiry_date": "2024-05-31T23:59:59+0000"})", false},
        {R"({"expiry_date": "2024-05-31T23:59:59.000+0000"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto api = std::make_shared<ScriptedPromoApiClient>();
        api->answers = {c.body};
        auto load = [&] {
            return platform::blockingWait(std::make_shared<TavelPromoRepository>(api)->load());
        };
        if (c.decodes) {
            EXPECT_FALSE(load().expirationDate);
        } else {
            EXPECT_ANY_THROW(load());
        }
    }
}

}  // namespace
}  // namespace mirevan
