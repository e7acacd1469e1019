#include "Backend/PushGateway.h"

#include "Backend/JsonInput.h"

#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace mirevan::backend {

using nlohmann::json;

namespace {

bool isToken(const std::string& text) {
    return !text.empty() && text.size() <= 200 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
    });
}

void reply(WebSocketPeer& peer, const json& frame) {
    peer.send({false, frame.dump()});
}

}  // namespace

struct PushGateway::State {
    std::string path;
    mutable std::mutex mutex;
    std::multimap<std::string, std::weak_ptr<WebSocketPeer>> peers;  // by device token
    std::vector<std::string> sent;

    void received(WebSocketPeer& peer, const WebSocketMessage& message) {
        const json frame =
            message.binary ? json(json::value_t::discarded) : parseUntrusted(message.payload, 8);
        const auto token = frame.is_object() ? frame.find("device_token") : frame.end();
        if (!frame.is_object() || token == frame.end() || !token->is_string() ||
            !isToken(token->get<std::string>()))
            return reply(peer, {{"type", "error"}, {"message", "Expected {\"device_token\": hex text}"}});
        std::string key = token->get<std::string>();
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        {
            std::lock_guard lock(mutex);
            std::erase_if(peers, [](const auto& entry) { return entry.second.expired(); });
            peers.emplace(std::move(key), peer.shared());
        }
        reply(peer, {{"type", "registered"}});
    }
};

PushGateway::PushGateway(Server& server, std::string path) : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
    server.setWebSocketHandler(state_->path, platform::guard(std::weak_ptr<State>(state_), &State::received));
}

PushGateway::~PushGateway() = default;

const std::string& PushGateway::path() const {
    return state_->path;
}

std::size_t PushGateway::send(const std::string& deviceToken, const std::string& userInfoJSON) {
    std::vector<std::shared_ptr<WebSocketPeer>> targets;
    {
        std::lock_guard lock(state_->mutex);
        state_->sent.push_back(userInfoJSON);
        const auto [from, to] = state_->peers.equal_range(deviceToken);
        for (auto it = from; it != to; ++it)
            if (auto peer = it->second.lock()) targets.push_back(std::move(peer));
    }
    const json frame = {{"type", "notification"}, {"user_info", json::parse(userInfoJSON)}};
    for (const auto& peer : targets) reply(*peer, frame);
    return targets.size();
}

bool PushGateway::isConnected(const std::string& deviceToken) const {
    std::lock_guard lock(state_->mutex);
    const auto [from, to] = state_->peers.equal_range(deviceToken);
    return std::any_of(from, to, [](const auto& entry) { return !entry.second.expired(); });
}

std::vector<std::string> PushGateway::sent() const {
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}

}  // namespace mirevan::backend
