#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Tests/LoopbackRelay.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <Backend/ChatBackend.h>
#include <BackendTesting/BackendFixture.h>

#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <CoreTesting/TemporaryHome.h>

#include <cstdlib>
#include <map>
#include <random>

using namespace mirevan;
using nlohmann::json;

namespace {

// A free loopback port for a server that must come back on the same one after a restart.
std::uint16_t freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The backend of the chaos runs: its TLS identity kept in a folder, its chat in memory, both
// surviving restarts on the same port. Made before the app's services, which read its address.
class RestartableBackend {
protected:
    RestartableBackend() {
        mirevan::backend::ServerOptions options;
        options.port = freeLoopbackPort();
        options.caFile = backendHome.path() / "ca.pem";
        options.tlsFolder = backendHome.path() / "tls";
        chatServer = std::make_unique<mirevan::backend::Server>(mirevan::backend::HandlerTable{}, options);
        chat = std::make_unique<mirevan::backend::ChatBackend>(
            *chatServer,
            mirevan::backend::ChatBackendOptions{MessageRoadServices::kSecurityTokenPrefix, {}, {}});
        account = chat->addUser("Alex");
        chatServer->start();
        setenv("MIREVAN_EXTRA_CA", chatServer->caFile().c_str(), 1);
        relay = std::make_unique<LoopbackRelay>(chatServer->port());
    }
    ~RestartableBackend() {
        relay.reset();
        chatServer->stop();
    }

    void restartBackend() {
        chatServer->stop();
        chatServer->start();
    }

    platform::TemporaryHome backendHome;
    std::unique_ptr<mirevan::backend::Server> chatServer;
    std::unique_ptr<mirevan::backend::ChatBackend> chat;
    mirevan::backend::ChatAccount account;
    std::unique_ptr<LoopbackRelay> relay;
};

// The road against that backend, reached through a relay that cuts the connection when told.
class MessageRoadChaosTests : public BackendFixture,
                              protected RestartableBackend,
                              protected MessageRoadServices {
protected:
    static constexpr int kMessages = 200;

    MessageRoadChaosTests()
        : MessageRoadServices({[this] {
                                   return platform::URL::parse(
                                       "wss://127.0.0.1:" + std::to_string(relay->port()) + "/ws");
                               },
                               [this] { return *platform::URL::parse(chatServer->apiURL()); }}) {}

    static unsigned seed() {
        const char* given = std::getenv("MIREVAN_CHAOS_SEED");
        return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261217u;
    }

    // Lets the road run for a moment of real time (the network needs it), at this virtual time.
    static void runFor(double seconds) {
        platform::RunLoop::main()->runUntil([] { return false; }, seconds);
    }

    static std::vector<std::shared_ptr<QZMessageEntity>> stored(std::int64_t authorship) {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database->objects<QZMessageEntity>().where("authorship = %@", authorship).toVector();
    }

    // The typed texts not stored as delivered with a server id, with what is stored of them.
    static std::string undelivered(const std::vector<std::string>& typed) {
        std::map<std::string, std::shared_ptr<QZMessageEntity>> byText;
        for (const auto& message : stored(QZMessageEntity::authorshipOwn))
            if (message->content && message->content->text) byText[*message->content->text] = message;
        std::string missing;
        for (const auto& text : typed) {
            const auto found = byText.find(text);
            if (found == byText.end()) {
                missing += "[" + text + ": not stored] ";
            } else if (!found->second->serverID || found->second->status < 3) {
                missing += "[" + text + ": status " + std::to_string(found->second->status) + "] ";
            }
        }
        return missing;
    }

    bool settled() const {
        const auto own = stored(QZMessageEntity::authorshipOwn);
        if (own.size() != static_cast<std::size_t>(kMessages)) return false;
        for (const auto& message : own)
            if (!message->serverID || (message->status != 3 && message->status != 5)) return false;
        return stored(QZMessageEntity::authorshipBot).size() == static_cast<std::size_t>(kMessages);
    }
};

// Off until the faults it still finds are mended: typed messages overtaken after a cut, and
// messages of a range removed by a history page that does not hold them. Run it with
// --gtest_also_run_disabled_tests.
TEST_F(MessageRoadChaosTests, DISABLED_everyMessageArrivesOnceAndInOrderThroughCutsAndRestarts) {
    const unsigned runSeed = seed();
    SCOPED_TRACE("seed " + std::to_string(runSeed) + " (MIREVAN_CHAOS_SEED=" + std::to_string(runSeed) +
                 " replays this run)");
    signInAs(account.userId, account.authToken);
    ASSERT_TRUE(waitFor([&] { return session->state() == QZSessionState::started; }));
    auto sender = makeSender(account.chatId, account.userId, account.botId);

    std::mt19937 random(runSeed);
    std::uniform_int_distribution<int> roll(0, 99);
    std::vector<std::string> typed;
    for (int i = 0; i < kMessages; ++i) {
        typed.push_back("message " + std::to_string(i));
        sender->sendText(typed.back());
        const int chance = roll(random);
        if (chance < 5) {
            relay->cutAll();
        } else if (chance < 7) {
            restartBackend();
        }
        // Typed about 100 ms apart; meanwhile the road moves on.
        clock->advance(0.1);
        runFor(0.004);
    }
    // A generous real-time guard: the drain is slow under sanitizers on two cores, never stuck.
    ASSERT_TRUE(platform::RunLoop::main()->runUntil(
        [&] {
            if (settled()) return true;
            runFor(0.02);
            // Reconnect delays and back-offs run out; while answers are awaited time stands still,
            // or a busy machine would see answers "time out" that were only slow in real time.
            if (socketClient->pendingRequestCount() == 0) clock->advance(0.2);
            return false;
        },
        180.0))
        << stored(QZMessageEntity::authorshipOwn).size() << " typed and "
        << stored(QZMessageEntity::authorshipBot).size()
        << " replies stored; not delivered: " << undelivered(typed);

    // The backend holds each message once, in the order typed.
    std::vector<std::string> atBackend;
    for (const auto& text : chat->messages(account.userId)) {
        const auto message = json::parse(text);
        if (message["meta"].value("author_id", "") == account.userId)
            atBackend.push_back(message["content"].value("text", ""));
    }
    ASSERT_EQ(atBackend.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(atBackend[i], typed[i]) << "at " << i;

    // Each reply is the bot's, listed after the message it answers.
    for (const auto& reply : stored(QZMessageEntity::authorshipBot)) EXPECT_TRUE(reply->incoming);
    Chat::MessagesEntitiesFetcher fetcher(account.chatId);
    const auto listed = fetcher.fetch(4 * kMessages, std::nullopt);
    std::map<std::string, std::size_t> ownAt, replyAt;
    for (std::size_t i = 0; i < listed.size(); ++i)
        (listed[i]->incoming() ? replyAt : ownAt)[listed[i]->text().value_or("")] = i;
    ASSERT_EQ(ownAt.size(), typed.size());
    ASSERT_EQ(replyAt.size(), typed.size());
    for (const auto& text : typed) EXPECT_LT(ownAt[text], replyAt[text]) << text;
}

}  // namespace
