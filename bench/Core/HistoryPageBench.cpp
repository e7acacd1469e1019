// Decoding and encoding a page of 1,000 chat messages through the coding layer, next to a raw
// parse of the same bytes: the ratio between them is what the coding layer costs.

#include <Core/DateFormatter.h>
#include <Core/JSONCoding.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;

enum class MessageType { text, voice, image, widget, unknown };
constexpr auto codingRawValues(MessageType) {
    return rawValues<MessageType>({{MessageType::text, "text"},
                                   {MessageType::voice, "voice"},
                                   {MessageType::image, "image"},
                                   {MessageType::widget, "widget"},
                                   {MessageType::unknown, "unknown"}})
        .withFallback(MessageType::unknown);
}

struct Reaction {
    std::string type;
    int count = 0;
    template <class Coder>
    void coding(Coder& c) {
        c("type", type);
        c("count", count);
    }
};

struct Message {
    std::string id;
    std::string chatId;
    std::string authorId;
    std::string authorType;
    MessageType type = MessageType::text;
    std::string text;
    Date createdAt;
    std::optional<std::string> replyTo;
    std::vector<Reaction> reactions;
    bool rerollable = false;
    std::optional<double> duration;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("chat_id", chatId);
        c(keyPath("author", "id"), authorId);
        c(keyPath("author", "type"), authorType);
        c("content_type", type);
        c("text", text);
        c("created_at", createdAt);
        c("reply_to", replyTo);
        c("reactions", reactions, std::vector<Reaction>{});
        c("rerollable", rerollable, false);
        c("duration", duration);
    }
};

struct HistoryPage {
    std::vector<Message> messages;
    std::optional<std::string> nextCursor;
    template <class Coder>
    void coding(Coder& c) {
        c("messages", messages);
        c("next_cursor", nextCursor);
    }
};

std::shared_ptr<const DateFormatter> apiFormatter() {
    static auto formatter = DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSSZ", Locale("en_US_POSIX"),
                                                Calendar::Identifier::iso8601, TimeZone::gmt());
    return formatter;
}

HistoryPage makePage() {
    HistoryPage page;
    page.nextCursor = "cursor-1000";
    for (int i = 0; i < 1000; ++i) {
        Message m;
        m.id = "message-" + std::to_string(i);
        m.chatId = "chat-5f1c2a9e";
        m.authorId = i % 2 ? "bot-1" : "user-1";
        m.authorType = i % 2 ? "bot" : "user";
        m.type = i % 10 == 0 ? MessageType::voice : MessageType::text;
        m.text = "This is message number " + std::to_string(i) + " of a long and friendly conversation.";
        m.createdAt = Date(1'700'000'000.0 + i * 37.125);
        if (i % 3 == 0) m.replyTo = "message-" + std::to_string(i - 1);
        if (i % 4 == 0) m.reactions = {{"like", 1}, {"love", 2}};
        m.rerollable = i % 2 == 1;
        if (m.type == MessageType::voice) m.duration = 3.5;
        page.messages.push_back(std::move(m));
    }
    return page;
}

JSONEncoder encoder(bool formattedDates) {
    JSONEncoder e;
    if (formattedDates) e.dateEncodingStrategy = DateEncodingStrategy::formatted(apiFormatter());
    return e;
}

JSONDecoder decoder(bool formattedDates) {
    JSONDecoder d;
    if (formattedDates) d.dateDecodingStrategy = DateDecodingStrategy::formatted(apiFormatter());
    return d;
}

void RawParse(benchmark::State& state) {
    const Data bytes = encoder(state.range(0)).encode(makePage());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(bytes.view()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void DecodePage(benchmark::State& state) {
    const Data bytes = encoder(state.range(0)).encode(makePage());
    const JSONDecoder d = decoder(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(d.decode<HistoryPage>(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void EncodePage(benchmark::State& state) {
    const HistoryPage page = makePage();
    const JSONEncoder e = encoder(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(e.encode(page));
}

// Argument: 0 = dates as numbers (the default form), 1 = dates as API date text.
BENCHMARK(RawParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
