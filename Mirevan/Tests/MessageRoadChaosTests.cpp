#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Tests/LoopbackRelay.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <BackendTesting/BackendFixture.h>

#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <CoreTesting/TemporaryHome.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>

using namespace mirevan;
using nlohmann::json;

namespace {

constexpr const char* kBackendProgram = MIREVAN_BACKEND_PROGRAM;

// The backend program in a process of its own, killed outright and started again on the same port
// with the same state folder: its TLS identity and the chats it stored survive, as they must for a
// running app. Started before the app's services, which read its address.
class BackendProcess {
public:
    BackendProcess() { start(); }
    ~BackendProcess() { kill(); }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    void restart() {
        kill();
        start();
    }

    std::uint16_t port() const { return port_; }
    std::filesystem::path caFile() const { return home_.path() / "ca.pem"; }
    const std::string& apiURL() const { return apiURL_; }
    const std::string& webSocketURL() const { return webSocketURL_; }
    const std::string& userId() const { return userId_; }
    const std::string& authToken() const { return authToken_; }

    // The messages the backend has stored for the user, as JSON, in the order it stored them: what
    // its state file holds, which is what a restart finds.
    std::vector<json> messages(const std::string& userId) const {
        std::ifstream file(home_.path() / "state" / "chat.json");
        const auto state = json::parse(file, nullptr, false);
        if (state.is_object() && state.contains("users"))
            for (const auto& user : state["users"])
                if (user["account"].value("user_id", "") == userId) return user["messages"];
        return {};
    }

private:
    void start() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("backend: no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string port = std::to_string(port_), ca = caFile().string(),
                          state = (home_.path() / "state").string();
        // It checks what the app signs with the test installation's keys.
        std::vector<std::string> args = {kBackendProgram,
                                         "--port",
                                         port,
                                         "--ca-file",
                                         ca,
                                         "--state-dir",
                                         state,
                                         "--security-token-prefix",
                                         TestServiceKeys::securityTokenPrefix,
                                         "--request-hash-prefix",
                                         TestServiceKeys::requestHashPrefix};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, kBackendProgram, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        if (spawned != 0) throw std::runtime_error("backend: cannot start " + std::string(kBackendProgram));
        // Serving once it has said so: its addresses, then the demo user it keeps across restarts.
        std::string said;
        while (said.find(" with auth token ") == std::string::npos || said.back() != '\n') {
            pollfd readable{output_, POLLIN, 0};
            char buffer[1024];
            if (::poll(&readable, 1, 30'000) <= 0) throw std::runtime_error("backend: silent at start");
            const auto received = ::read(output_, buffer, sizeof buffer);
            if (received <= 0) throw std::runtime_error("backend: ended at start: " + said);
            said.append(buffer, static_cast<std::size_t>(received));
        }
        std::smatch found;
        if (std::regex_search(said, found, std::regex("serving (\\S+) and (\\S+)"))) {
            apiURL_ = found[1];
            webSocketURL_ = found[2];
        }
        // The first start takes the port it is given by the system; a restart comes back on it.
        if (port_ == 0) port_ = platform::URL::parse(webSocketURL_).value().port().value_or(0);
        if (std::regex_search(said, found, std::regex("demo user (\\S+) with auth token (\\S+)"))) {
            userId_ = found[1];
            authToken_ = found[2];
        }
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(output_);
        pid_ = -1;
    }

    platform::TemporaryHome home_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
    int output_ = -1;  // kept open: the program must not die writing to it
    std::string apiURL_, webSocketURL_, userId_, authToken_;
};

// The backend and the relay in front of it, made before the app's services.
class ChaosNetwork {
protected:
    ChaosNetwork() {
        setenv("MIREVAN_EXTRA_CA", backend.caFile().c_str(), 1);
        relay = std::make_unique<LoopbackRelay>(backend.port());
    }

    BackendProcess backend;
    std::unique_ptr<LoopbackRelay> relay;
};

// The road against that backend, reached through a relay that cuts the connection when told.
class MessageRoadChaosTests : public BackendFixture, protected ChaosNetwork, protected MessageRoadServices {
protected:
    static constexpr int kMessages = 200;

    MessageRoadChaosTests()
        : MessageRoadServices({[this] {
                                   // The backend's socket address, reached through the relay.
                                   auto url = backend.webSocketURL();
                                   const auto port = url.find(":" + std::to_string(backend.port()));
                                   url.replace(port, std::to_string(backend.port()).size() + 1,
                                               ":" + std::to_string(relay->port()));
                                   return platform::URL::parse(url);
                               },
                               [this] { return *platform::URL::parse(backend.apiURL()); }}) {}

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

    // The typed texts whose reply (the bot echoes the text) is not stored.
    static std::string unanswered(const std::vector<std::string>& typed) {
        std::set<std::string> replied;
        for (const auto& reply : stored(QZMessageEntity::authorshipBot))
            if (reply->content && reply->content->text) replied.insert(*reply->content->text);
        std::string missing;
        for (const auto& text : typed)
            if (!replied.contains(text)) missing += "[" + text + "] ";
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

// Seeded: MIREVAN_CHAOS_SEED=<n> replays a run.
TEST_F(MessageRoadChaosTests, everyMessageArrivesOnceAndInOrderThroughCutsAndRestarts) {
    const unsigned runSeed = seed();
    SCOPED_TRACE("seed " + std::to_string(runSeed) + " (MIREVAN_CHAOS_SEED=" + std::to_string(runSeed) +
                 " replays this run)");
    const auto userId = backend.userId();
    signInAs(userId, backend.authToken());
    // The chat and the bot are the backend's: the session loads them.
    ASSERT_TRUE(waitFor([&] {
        platform::db::DatabaseInstance::defaultInstance()->refresh();
        return session->state() == QZSessionState::started && QZChatEntity::myChat() &&
               QZBotEntity::myPersonalBot();
    }));
    const auto chatId = QZChatEntity::myChat()->id;
    auto sender = makeSender(chatId, userId, QZBotEntity::myPersonalBot()->id);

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
            backend.restart();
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
        << " replies stored; not delivered: " << undelivered(typed) << "; no reply to: " << unanswered(typed)
        << "; requests awaiting an answer: " << socketClient->pendingRequestCount();

    // The backend holds each message once, in the order typed.
    std::vector<std::string> atBackend;
    for (const auto& message : backend.messages(userId)) {
        if (message["meta"].value("author_id", "") == userId)
            atBackend.push_back(message["content"].value("text", ""));
    }
    ASSERT_EQ(atBackend.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(atBackend[i], typed[i]) << "at " << i;

    // Each reply is the bot's, listed after the message it answers.
    for (const auto& reply : stored(QZMessageEntity::authorshipBot)) EXPECT_TRUE(reply->incoming);
    Chat::MessagesEntitiesFetcher fetcher(chatId);
    const auto listed = fetcher.fetch(4 * kMessages, std::nullopt);
    std::map<std::string, std::size_t> ownAt, replyAt;
    for (std::size_t i = 0; i < listed.size(); ++i)
        (listed[i]->incoming() ? replyAt : ownAt)[listed[i]->text().value_or("")] = i;
    ASSERT_EQ(ownAt.size(), typed.size());
    ASSERT_EQ(replyAt.size(), typed.size());
    for (const auto& text : typed) EXPECT_LT(ownAt[text], replyAt[text]) << text;
}

}  // namespace
